// Test helpers for the database document: a document on a new database in a scratch folder,
// headless frames, a host that shows messages through the scripted prompt, and a progress
// factory that records what it was asked and presses Stop at a chosen step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/db_document.h"
#include "database/db_record_template.h"
#include "foundation/doc_view_host.h"
#include "foundation/foundation_services.h"
#include "foundation/tasks/progress.h"
#include "platform/docview/frame.h"
#include "tests/database/database_fixture.h"

namespace qx::test {

struct CountingHost : StandardDocViewHost {
    void ActivateMainFrame() override { ++mainActivations; }
    int mainActivations = 0;
};

// Installs itself as the progress factory for its lifetime.
class ScriptedProgressFactory {
public:
    ScriptedProgressFactory()
    {
        ProgressSlot().Install([this](int32_t low, int32_t high,
                                      unsigned titleId) -> std::unique_ptr<ProgressReporter> {
            ranges.push_back({low, high, titleId});
            return std::make_unique<Reporter>(*this);
        });
    }
    ~ScriptedProgressFactory() { ProgressSlot().Install(FoundationHeadlessServices().progress); }
    ScriptedProgressFactory(const ScriptedProgressFactory&) = delete;
    ScriptedProgressFactory& operator=(const ScriptedProgressFactory&) = delete;

    struct Range {
        int32_t low, high;
        unsigned titleId;
    };
    // Stop is pressed during update number `stopAtUpdate` (1-based; 0: never).
    int stopAtUpdate = 0;
    std::vector<Range> ranges;
    std::vector<int32_t> positions;

private:
    struct Reporter : ProgressReporter {
        explicit Reporter(ScriptedProgressFactory& owner) : m_owner(owner) {}
        bool UpdateProgress(int32_t position) override
        {
            m_owner.positions.push_back(position);
            if (m_owner.stopAtUpdate > 0 &&
                static_cast<int>(m_owner.positions.size()) >= m_owner.stopAtUpdate)
                m_stopped = true;
            return !m_stopped;
        }
        ScriptedProgressFactory& m_owner;
        bool m_stopped = false;
    };
};

// A DBDocument on a new, empty database "refs.qdt", closed at the end of the test.
struct DocumentFixture : DatabaseFixture {
    DocumentFixture()
    {
        SetDocViewHost(&host);
        SetFrameFactory(&frames);
        doc = std::make_unique<DBDocument>();
        doc->m_bAutoDelete = false;
        EXPECT_TRUE(doc->OpenFile(path, kOpenCreateIfMissing))
            << ::testing::PrintToString(ShownTexts());
        EXPECT_FALSE(doc->IsReadOnly()) << ::testing::PrintToString(ShownTexts());
        doc->SetPathName(path, false);
    }
    ~DocumentFixture() override
    {
        if (doc && db().IsOpen() && !db().IsBusy())
            doc->OnCloseDocument();
        doc.reset();
        SetFrameFactory(nullptr);
        SetDocViewHost(nullptr);
    }
    DBDatabase& db() { return doc->GetDatabase(); }
    DBURLRecordTemplate& records() { return doc->GetRecordTemplate(); }
    // Adds `count` records with IDs "1", "2", ... and titles "Title 1", ...; answers their numbers.
    std::vector<int32_t> AddRecords(int count)
    {
        std::vector<int32_t> numbers;
        for (int i = 1; i <= count; ++i)
            numbers.push_back(AddRecord(db(), std::to_string(i), "Title " + std::to_string(i)));
        db().FlushHeader();
        return numbers;
    }
    std::vector<std::string> ShownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : prompt.Shown())
            texts.push_back(shown.text);
        return texts;
    }

    CountingHost host;
    HeadlessFrameFactory frames;
    std::unique_ptr<DBDocument> doc;
};

} // namespace qx::test
