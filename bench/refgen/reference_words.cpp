// Word and name lists for the reference generator, stored as Windows-1252 bytes (escaped so the
// source file stays ASCII). Surnames, given names, title words and journals are drawn by rank, so their order matters.
#include "bench/refgen/reference_words.h"

namespace qx::bench::words {
namespace {

// Holds the fixed vocabulary that references are built from and hands it out as read-only spans.
// The arrays are compile-time constants private to this file; the accessors at the end are the way
// in and copy nothing. Entries are found by position, so inserting, removing or moving one can
// change what a seed yields. A hex escape takes in every hex digit after it, so a literal is split
// where one follows: "Sch\xE4" "fer" joins into one seven-byte name, while unsplit the escape
// would read E4FE. Only a comma ends an entry; a lost one silently merges two names.
constexpr std::string_view kSurnames[] = {
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Garcia", "Rodriguez",
    "Wilson", "Martinez", "Anderson", "Taylor", "Thomas", "Hernandez", "Moore", "Martin",
    "Jackson", "Thompson", "White", "Lopez", "Lee", "Gonzalez", "Harris", "Clark", "Lewis",
    "Robinson", "Walker", "Perez", "Hall", "Young", "Allen", "Sanchez", "Wright", "King", "Scott",
    "Green", "Baker", "Adams", "Nelson", "Hill", "Ramirez", "Campbell", "Mitchell", "Roberts",
    "Carter", "Phillips", "Evans", "Turner", "Torres", "Parker", "Collins", "Edwards", "Stewart",
    "Flores", "Morris", "Nguyen", "Murphy", "Rivera", "Cook", "Rogers", "Morgan", "Peterson",
    "Cooper", "Reed", "Bailey", "Bell", "Gomez", "Kelly", "Howard", "Ward", "Cox", "Diaz",
    "Richardson", "Wood", "Watson", "Brooks", "Bennett", "Gray", "James", "Reyes", "Cruz",
    "Hughes", "Price", "Myers", "Long", "Foster", "Sanders", "Ross", "Morales", "Powell",
    "Sullivan", "Russell", "Ortiz", "Jenkins", "Gutierrez", "Perry", "Butler", "Barnes", "Fisher",
    "Henderson", "Coleman", "Simmons", "Patterson", "Jordan", "Reynolds", "Hamilton", "Graham",
    "Kim", "Gonzales", "Alexander", "Ramos", "Wallace", "Griffin", "West", "Cole", "Hayes",
    "Chavez", "Gibson", "Bryant", "Ellis", "Stevens", "Murray", "Ford", "Marshall", "Owens",
    "McDonald", "Harrison", "Ruiz", "Kennedy", "Wells", "Alvarez", "Woods", "Mendoza", "Castillo",
    "Olson", "Webb", "Washington", "Tucker", "Freeman", "Burns", "Henry", "Vasquez", "Snyder",
    "Simpson", "Crawford", "Jimenez", "Porter", "Mason", "Shaw", "Gordon", "Wagner", "Hunter",
    "Romero", "Hicks", "Dixon", "Hunt", "Palmer", "Robertson", "Black", "Holmes", "Stone", "Meyer",
    "Boyd", "Mills", "Warren", "Fox", "Rose", "Rice", "Moreno", "Schmidt", "Patel", "Ferguson",
    "Nichols", "Herrera", "Medina", "Ryan", "Fernandez", "Weaver", "Daniels", "Stephens",
    "Gardner", "Payne", "Kelley", "Dunn", "Pierce", "Arnold", "Tran", "Spencer", "Peters",
    "Hawkins", "Grant", "Hansen", "Castro", "Hoffman", "Hart", "Elliott", "Cunningham", "Knight",
    "Bradley", "Carroll", "Hudson", "Duncan", "Armstrong", "Berry", "Andrews", "Johnston", "Ray",
    "Lane", "Riley", "Carpenter", "Perkins", "Aguilar", "Silva", "Richards", "Willis", "Matthews",
    "Chapman", "Lawrence", "Garza", "Vargas", "Watkins", "Wheeler", "Larson", "Carlson", "Harper",
    "George", "Greene", "Burke", "Guzman", "Morrison", "Munoz", "Jacobs", "O'Brien", "Lawson",
    "Franklin", "Lynch", "Bishop", "Carr", "Salazar", "Austin", "Mendez", "Gilbert", "Jensen",
    "Williamson", "Montgomery", "Harvey", "Oliver", "Howell", "Dean", "Hanson", "Weber", "Garrett",
    "Sims", "Burton", "Fuller", "Soto", "McCoy", "Welch", "Chen", "Schultz", "Walters", "Reid",
    "Fields", "Walsh", "Little", "Fowler", "Bowman", "Davidson", "May", "Day", "Schneider",
    "Newman", "Brewer", "Lucas", "Holland", "Wong", "Banks", "Santos", "Curtis", "Pearson",
    "Delgado", "Valdez", "Pena", "Rios", "Douglas", "Sandoval", "Barrett", "Hopkins", "Keller",
    "Guerrero", "Stanley", "Bates", "Alvarado", "Beck", "Ortega", "Wade", "Estrada", "Contreras",
    "Barnett", "Caldwell", "Santiago", "Lambert", "Powers", "Chambers", "Nunez", "Craig",
    "Leonard", "Lowe", "Rhodes", "Byrd", "Gregory", "Shelton", "Frazier", "Becker", "Maldonado",
    "Fleming", "Vega", "Sutton", "Cohen", "Jennings", "Parks", "McDaniel", "Watts", "Barker",
    "Norris", "Vaughn", "Vazquez", "Holt", "Schwartz", "Steele", "Benson", "Neal", "Dominguez",
    "Horton", "Terry", "Wolfe", "Hale", "Lyons", "Graves", "Haynes", "Miles", "Park", "Warner",
    "Padilla", "Bush", "Thornton", "McCarthy", "Mann", "Zimmerman", "Erickson", "Fletcher",
    "McKinney", "Page", "Dawson", "Joseph", "Marquez", "Reeves", "Klein", "Espinoza", "Baldwin",
    "Moran", "Love", "Robbins", "Higgins", "Ball", "Cortez", "Le", "Griffith", "Bowen", "Sharp",
    "Cummings", "Ramsey", "Hardy", "Swanson", "Barber", "Acosta", "Luna", "Chandler", "Blair",
    "Daniel", "Cross", "Simon", "Dennis", "O'Connor", "Quinn", "Gross", "Navarro", "Moss",
    "Fitzgerald", "Doyle", "McLaughlin", "Rojas", "Rodgers", "Stevenson", "Singh", "Yang",
    "Figueroa", "Harmon", "Newton", "Paul", "Manning", "Garner", "McGee", "Reese", "Francis",
    "Burgess", "Adkins", "Goodman", "Curry", "Brady", "Christensen", "Potter", "Walton", "Goodwin",
    "Mullins", "Molina", "Webster", "Fischer", "Campos", "Avila", "Sherman", "Todd", "Chang",
    "Blake", "Malone", "Wolf", "Hodges", "Juarez", "Gill", "Farmer", "Hines", "Gallagher", "Duran",
    "Hubbard", "Cannon", "Miranda", "Wang", "Saunders", "Tate", "Mack", "Hammond", "Carrillo",
    "Townsend", "Wise", "Ingram", "Barton", "Mejia", "Ayala", "Schroeder", "Hampton", "Rowe",
    "Parsons", "Frank", "Waters", "Strickland", "Osborne", "Maxwell", "Chan", "Deleon", "Norman",
    "Harrington", "Casey", "Patton", "Logan", "Bowers", "Mueller", "Glover", "Floyd", "Hartman",
    "Buchanan", "Cobb", "French", "Kramer", "McCormick", "Clarke", "Tyler", "Gibbs", "Moody",
    "Conner", "Sparks", "M\xFCller", "Sch\xE4" "fer", "J\xE4ger", "G\xFCnther", "S\xF8rensen",
    "\xD8stergaard", "Nu\xF1" "ez", "Pe\xF1" "a", "Gon\xE7" "alves", "Bj\xF6rk", "Lindqvist",
    "\xC5ngstr\xF6m", "\x8Ei\x9E" "ek", "Lef\xE8vre", "Fournier", "Moreau", "Girard", "Bonnet",
    "Dupont", "Fontaine", "Rousseau", "Vincent", "M\xFCller-L\xFC" "denscheidt", "van der Berg",
    "de Vries", "van Dijk", "Bakker", "Janssen", "Visser", "Smit", "Meijer", "de Boer", "Mulder",
    "de Groot", "Bos", "Vos", "Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano",
    "Colombo", "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Kowalski",
    "Nowak", "\x8Aubert", "Tanaka", "Suzuki", "Takahashi", "Watanabe", "Ito", "Yamamoto",
    "Nakamura", "Kobayashi", "Sato", "Saito",
};

// Every entry is a single word that starts with a capital, and one byte holds one character, so
// the first byte is a whole initial even for \xC1ngel, where UTF-8 would need two bytes. "Ren\xE9"
// "e" is split because the final e is itself a hex digit; Fran\xE7ois needs no split, since o is
// not one. Some entries, such as James and Thomas, also stand in kSurnames, so the text of a name
// does not tell which part of a person it is.
constexpr std::string_view kGivenNames[] = {
    "James", "Mary", "John", "Patricia", "Robert", "Jennifer", "Michael", "Linda", "William",
    "Elizabeth", "David", "Barbara", "Richard", "Susan", "Joseph", "Jessica", "Thomas", "Sarah",
    "Charles", "Karen", "Christopher", "Nancy", "Daniel", "Lisa", "Matthew", "Betty", "Anthony",
    "Margaret", "Mark", "Sandra", "Donald", "Ashley", "Steven", "Kimberly", "Paul", "Emily",
    "Andrew", "Donna", "Joshua", "Michelle", "Kenneth", "Dorothy", "Kevin", "Carol", "Brian",
    "Amanda", "George", "Melissa", "Edward", "Deborah", "Ronald", "Stephanie", "Timothy",
    "Rebecca", "Jason", "Sharon", "Jeffrey", "Laura", "Ryan", "Cynthia", "Jacob", "Kathleen",
    "Gary", "Amy", "Nicholas", "Shirley", "Eric", "Angela", "Jonathan", "Helen", "Stephen", "Anna",
    "Larry", "Brenda", "Justin", "Pamela", "Scott", "Nicole", "Brandon", "Emma", "Benjamin",
    "Samantha", "Samuel", "Katherine", "Gregory", "Christine", "Frank", "Debra", "Alexander",
    "Rachel", "Raymond", "Catherine", "Patrick", "Carolyn", "Jack", "Janet", "Dennis", "Ruth",
    "Jerry", "Maria", "Tyler", "Heather", "Aaron", "Diane", "Jos\xE9", "Virginia", "Adam", "Julie",
    "Henry", "Joyce", "Nathan", "Victoria", "Douglas", "Olivia", "Zachary", "Kelly", "Peter",
    "Christina", "Kyle", "Lauren", "Walter", "Joan", "Ethan", "Evelyn", "Jeremy", "Judith",
    "Harold", "Megan", "Keith", "Cheryl", "Christian", "Andrea", "Roger", "Hannah", "Noah",
    "Martha", "Gerald", "Jacqueline", "Carl", "Frances", "Terry", "Gloria", "Sean", "Ann", "Hans",
    "J\xFCrgen", "S\xF8ren", "Fran\xE7ois", "H\xE9l\xE8ne", "Zo\xEB", "Ren\xE9" "e", "Ingrid",
    "Bj\xF6rn", "\xC5sa", "Miguel", "\xC1ngel", "In\xE9s", "G\xFCnter", "Fran\xE7oise", "Luis",
    "Hiroshi", "Yuki", "Wei", "Li", "Priya", "Raj", "Ahmed", "Fatima", "Olga", "Dmitri", "Pierre",
    "Giulia", "Marco", "Lars", "Sven", "Astrid",
};

// Entries are lower case, so a capital at the start of a title has to come from the code that
// builds it. long-term and short-term each count as one entry, so a title made of a given number
// of entries can show more words to a reader that splits at hyphens. Singular and plural forms
// (model, models) are separate entries with ranks of their own. The prepositions at the end, such
// as under and through, are not repeated in kTitleLinks; a word put in both lists could be drawn
// through either and turn up more often than its rank suggests.
constexpr std::string_view kTitleWords[] = {
    "analysis", "study", "effect", "effects", "role", "model", "models", "patients", "cells",
    "treatment", "clinical", "protein", "expression", "gene", "genes", "cancer", "risk",
    "response", "development", "human", "disease", "data", "method", "methods", "system",
    "systems", "evidence", "review", "trial", "randomized", "cohort", "outcomes", "association",
    "factors", "function", "regulation", "mechanism", "mechanisms", "activity", "growth",
    "signaling", "pathway", "structure", "dynamics", "evaluation", "assessment", "comparison",
    "performance", "quality", "impact", "changes", "population", "children", "women", "adults",
    "health", "care", "acute", "chronic", "infection", "immune", "inflammation", "receptor",
    "binding", "molecular", "cellular", "tissue", "brain", "neural", "memory", "learning",
    "behavior", "social", "economic", "policy", "environmental", "climate", "water", "soil",
    "plant", "species", "ecology", "evolution", "genetic", "genome", "sequencing", "variation",
    "diversity", "temperature", "energy", "surface", "material", "materials", "synthesis",
    "properties", "design", "optimization", "network", "networks", "algorithm", "algorithms",
    "theory", "approach", "framework", "measurement", "estimation", "prediction", "control",
    "stability", "transport", "flow", "heat", "light", "optical", "quantum", "magnetic",
    "electron", "spin", "phase", "transition", "crystal", "thin", "film", "polymer", "metal",
    "oxide", "carbon", "nanoparticles", "catalyst", "reaction", "kinetics", "mass", "spectrometry",
    "imaging", "resonance", "detection", "sensor", "therapy", "drug", "dose", "safety", "efficacy",
    "surgery", "diagnosis", "prognosis", "survival", "mortality", "incidence", "prevalence",
    "screening", "vaccine", "virus", "bacteria", "resistance", "antibiotic", "metabolism",
    "insulin", "obesity", "diabetes", "cardiovascular", "heart", "blood", "pressure", "stroke",
    "kidney", "liver", "lung", "bone", "muscle", "skin", "pregnancy", "birth", "aging", "sleep",
    "stress", "depression", "anxiety", "cognitive", "language", "education", "school", "students",
    "teachers", "reading", "history", "culture", "identity", "politics", "law", "rights", "market",
    "markets", "firms", "labor", "trade", "finance", "innovation", "technology", "digital",
    "information", "software", "security", "privacy", "communication", "media", "urban", "rural",
    "regional", "global", "local", "national", "international", "long-term", "short-term", "novel",
    "new", "improved", "rapid", "large", "small", "early", "late", "high", "low", "multiple",
    "single", "first", "second", "two", "three", "under", "during", "after", "before", "between",
    "within", "across", "toward", "through", "without",
};

// Joining words are kept apart from kTitleWords so that the two kinds can be drawn separately; no
// entry stands in both lists. Order matters to a seed's output here too: index 2 is "on", and an
// entry inserted at the front would make the same index give "in".
constexpr std::string_view kTitleLinks[] = {
    "of", "in", "on", "for", "and", "with", "the", "a", "from", "by", "at", "among", "versus",
};

// Some titles are contained in longer ones, such as Cell in Plant Cell and Ecology in Molecular
// Ecology, so a text search for the short title also finds the long one; compare whole fields to
// tell them apart. The French title breaks after \xE7 because the next letter, a, is a hex digit,
// while f\xFCr stays whole because r is not. No entry holds a tab or line break. qx_refgen writes
// its fields unescaped between tabs, so such a byte would shift the columns of a row that carried
// it.
constexpr std::string_view kJournals[] = {
    "Journal of Clinical Investigation", "Nature", "Science", "The Lancet",
    "New England Journal of Medicine", "Proceedings of the National Academy of Sciences", "Cell",
    "Journal of Biological Chemistry", "Physical Review Letters",
    "Journal of the American Chemical Society", "Annals of Internal Medicine",
    "British Medical Journal", "Journal of Applied Physics", "Ecology", "American Economic Review",
    "Journal of Neuroscience", "Neuron", "Blood", "Cancer Research", "Journal of Immunology",
    "Nucleic Acids Research", "Bioinformatics", "PLoS One", "Scientific Reports",
    "Journal of Chemical Physics", "Astrophysical Journal", "Geophysical Research Letters",
    "Water Resources Research", "Journal of Finance", "Quarterly Journal of Economics",
    "American Sociological Review", "Child Development", "Psychological Science",
    "Journal of Personality and Social Psychology", "Linguistic Inquiry", "Language",
    "Journal of Modern History", "American Historical Review", "Harvard Law Review",
    "IEEE Transactions on Software Engineering", "Communications of the ACM", "Journal of the ACM",
    "Machine Learning", "Artificial Intelligence", "Journal of Computational Physics",
    "Annals of Mathematics", "Inventiones Mathematicae", "Zeitschrift f\xFCr Physik",
    "Revue fran\xE7" "aise de sociologie", "Acta Crystallographica", "Tetrahedron Letters",
    "Journal of Organic Chemistry", "Pediatrics", "Circulation", "Diabetes Care",
    "Gastroenterology", "Hepatology", "Journal of Virology", "Journal of Bacteriology",
    "Plant Cell", "Molecular Ecology", "Evolution", "Genetics", "Genome Research",
    "Journal of Hydrology", "Soil Biology and Biochemistry",
};

// Calendar order makes the index the month number less one: index 2 is Mar, the third month.
// Sorting by name would break that, as Apr would move to index 0. The names are fixed English text
// and do not follow the locale, which keeps them the same on every machine.
constexpr std::string_view kMonths[] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

// Each row ties a place to its publisher, so picking one row gives a pair that fits. Both members
// are string views filled by position, name first, so swapped texts would still compile. Cambridge
// and "Cambridge, MA" are different places, belonging to Cambridge University Press and MIT Press,
// and only the part after the comma tells them apart; a comma is therefore ordinary text in a
// place, not a separator. \xC9 stands in a literal of its own because the d of "ditions" is a hex
// digit.
constexpr Publisher kPublishers[] = {
    {"Oxford University Press", "Oxford"},
    {"Cambridge University Press", "Cambridge"},
    {"Springer", "Berlin"},
    {"Elsevier", "Amsterdam"},
    {"Wiley", "Hoboken, NJ"},
    {"MIT Press", "Cambridge, MA"},
    {"University of Chicago Press", "Chicago"},
    {"Routledge", "London"},
    {"Academic Press", "San Diego"},
    {"\xC9" "ditions du Seuil", "Paris"},
    {"Princeton University Press", "Princeton, NJ"},
    {"Yale University Press", "New Haven"},
};

}  // namespace

// No surname holds a comma, so in an author written "Last, First M." the first comma marks the end
// of the surname. A space does not: van der Berg and De Luca are single entries.
std::span<const std::string_view> Surnames() { return kSurnames; }
// The span takes its length from the array itself, so a name added to the list reaches callers
// with no count to update.
std::span<const std::string_view> GivenNames() { return kGivenNames; }
// The span points at constants with static storage, so it stays valid for the whole run and a
// caller may keep it; there is nothing to free.
std::span<const std::string_view> TitleWords() { return kTitleWords; }
// The elements are const, so a caller that wants another order or a subset has to copy the list
// first.
std::span<const std::string_view> TitleLinks() { return kTitleLinks; }
// Titles come out as raw Windows-1252 bytes. A caller that needs UTF-8 must convert them, since a
// lone \xFC, as in f\xFCr, is not valid UTF-8.
std::span<const std::string_view> Journals() { return kJournals; }
// Valid indexes run from 0 to 11, and the span's operator[] is not required to check them:
// subtract one from a month number first, or December (12) reads past the end.
std::span<const std::string_view> Months() { return kMonths; }
// Take name and place from the same element; two separate draws could put Springer in Paris.
std::span<const Publisher> Publishers() { return kPublishers; }

}  // namespace qx::bench::words
