/*
 * Checks a new controller's start values, the creation of its helper objects on first use, and
 * that it holds its state by shared pointer. Each test makes its own controller, so none depends
 * on another's changes.
 */
#include "controller/PellitonFatController.h"
#include "model/DataPersistence.h"
#include "model/HTTPService.h"
#include "model/PastPaperLoader.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PellitonFatController, StartValues)
{
    PellitonFatController c;
    EXPECT_EQ(c.sectionTitle(), "waiting to be set");
    EXPECT_EQ(c.zzishClassCode(), "notSet");
    EXPECT_EQ(c.questionNumber(), 0);
    EXPECT_EQ(c.score(), 0);
    EXPECT_TRUE(c.significantEventAble());
    EXPECT_TRUE(c.saveResultToGraph());
    EXPECT_FALSE(c.doingAssignment());
    EXPECT_TRUE(std::isnan(c.scaleFactorX()));
    EXPECT_TRUE(std::isnan(c.scaleFactorY()));
    EXPECT_TRUE(c.deviceSize().isNull());
    EXPECT_TRUE(c.historicStates().isEmpty());
    ASSERT_NE(c.presentState(), nullptr);
    EXPECT_TRUE(c.presentState()->selectedButtons().isEmpty());
    EXPECT_NE(c.dataPersistence(), nullptr);
    EXPECT_EQ(c.AQAPapers(), nullptr);
}

TEST(PellitonFatController, GatewayAndLoaderAreMadeOnceOnFirstUse)
{
    PellitonFatController c;
    HTTPService *first = c.httpService();
    // Compares pointers: a second call has to return the same object, or state kept in the service
    // would be lost between calls.
    EXPECT_EQ(c.httpService(), first);
    EXPECT_EQ(first->fatController(), &c);
    EXPECT_EQ(c.pastPapersLoader(), c.pastPapersLoader());
}

TEST(PellitonFatController, ListsAndRecordsAreSharedNotCopied)
{
    PellitonFatController c;
    auto state = std::make_shared<QuestionState>();
    c.setPresentState(state);
    // Changed after it was handed over. The controller sees the new selection because it keeps the
    // pointer and not a copy of the record.
    state->setSelectedButtons({"2"});
    EXPECT_EQ(c.presentState()->selectedButtons(), QStringList{"2"});
}
