// Names and titles in many languages, stored as imports store them, sort as a librarian of each
// language expects: in the default collation letters with diacritics sort with their base letter
// in every Latin code page, Greek and Cyrillic in their alphabets, and the scripts after Latin
// in the order of their Unicode blocks; the language sorts keep their own letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/index/sort_key_parts.h"
#include "foundation/text/stop_word_list.h"
#include "foundation/text/stored_text.h"

namespace qx {
namespace {

struct LibrarianOrdering {
    int language;
    const char* what;
    std::vector<const char*> names; // in the expected order
};

std::string AuthorKey(const CLanguageSort& sort, const char* name)
{
    static const StopWordList none;
    const SortKeyContext context{sort, none, none};
    return MakeAuthorSortPart(Utf8ToStyled(name), 256, context);
}

TEST(LibrarianOrderTest, NamesSortAsEachLanguageExpects)
{
    const LibrarianOrdering cases[] = {
        {1, "Czech in the default collation", {"Čapek, K.", "Cole, J.", "Dvořák, A.", "Zeman, M."}},
        {2,
         "Czech",
         {"Cole, J.", "Čapek, K.", "Dvořák, A.", "Hrubý, B.", "Chalupa, P.", "Novák, C.",
          "Ruml, D.", "Říha, J.", "Zeman, M.", "Žák, E."}},
        {1,
         "Polish in the default collation",
         {"Lis, A.", "Łukasz, B.", "Mazur, C.", "Żak, E.", "Zawada, D."}},
        {7,
         "Polish",
         {"Lis, A.", "Łukasz, B.", "Mazur, C.", "Zawada, D.", "Źródło, F.", "Żak, E."}},
        {1,
         "Vietnamese",
         {"Đặng, T.", "Dinh, V.", "Nguyen, A.", "Nguyễn, B.", "Nguyễn, C.", "Phạm, D."}},
        {1,
         "Turkish",
         {"Çelik, A.", "Demir, B.", "İnan, D.", "Kaya, C.", "Şahin, E.", "Yılmaz, F."}},
        {1,
         "Latvian and Lithuanian",
         {"Ābele, A.", "Bērziņš, B.", "Čiurlionis, M.", "Ģirts, G.", "Ķēniņš, K."}},
        {1, "German and Scandinavian", {"Müller, A.", "Muller, B.", "Øberg, C.", "Zweig, S."}},
        {1, "Russian", {"Абрамов, А.", "Егоров, Б.", "Ёлкин, В.", "Жуков, Г.", "Яковлев, Д."}},
        {9, "Russian in the Russian sort", {"Абрамов, А.", "Жуков, Г.", "Яковлев, Д."}},
        {1,
         "Ukrainian",
         {"Гончар, О.", "Ґонта, І.", "Дорошенко, П.", "Иваненко, В.", "Іванишин, Р.", "Їжак, М."}},
        {1, "Serbian", {"Драговић, Д.", "Ђурић, Ђ.", "Јовановић, Ј.", "Каралић, К.", "Љубић, Љ."}},
        {1, "Greek", {"Αθανασίου, Α.", "Άλφα, Β.", "αλφα, Γ.", "Βασιλείου, Δ.", "Ωρολογάς, Ε."}},
        {1,
         "Latin, then the other scripts in the order of their Unicode blocks",
         {"Zeman, M.", "Ωρολογάς, Ε.", "Абрамов, А.", "עגנון, ש", "محفوظ، نجيب", "สุนทรภู่", "あさだ",
          "王小明", "張愛玲", "김영하"}},
        {1, "Chinese by its code page (pinyin)", {"李明", "王小明", "张伟"}},
        {1, "Japanese kana in their order", {"あさだ", "かとう", "さとう"}},
    };
    for (const LibrarianOrdering& c : cases) {
        CLanguageSort sort(c.language);
        for (size_t i = 1; i < c.names.size(); ++i) {
            const std::string a = AuthorKey(sort, c.names[i - 1]);
            const std::string b = AuthorKey(sort, c.names[i]);
            EXPECT_LT(CompareSortKeys(a.c_str(), b.c_str()), 0)
                << c.what << ": " << c.names[i - 1] << " before " << c.names[i];
        }
    }
}

TEST(LibrarianOrderTest, CaseAndAccentsOfOtherCodePagesCountLast)
{
    CLanguageSort sort(kSortLanguageGeneral);
    // Level 1 alone: the same letters whatever their case, accents and code page.
    const char* same[] = {"Nguyen", "Nguyễn", "NGUYỄN", "nguyên"};
    const std::string first = sort.MakeSortKey(AuthorKey(CLanguageSort(kSortLanguageNone), same[0]),
                                               kSortKeyNoLevel2 | kSortKeyNoLevel3);
    for (const char* name : same) {
        const std::string flat = AuthorKey(CLanguageSort(kSortLanguageNone), name);
        EXPECT_EQ(sort.MakeSortKey(flat, kSortKeyNoLevel2 | kSortKeyNoLevel3), first) << name;
    }
}

} // namespace
} // namespace qx
