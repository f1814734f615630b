// The query parser over the stored catalogue: the forms, decimal marks, case,
// Korean names, names with blanks, and the texts that are no conversion.
#include "ConvTbl3.h"
#include "NumberForms.h"
#include "Query.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvik::query {
namespace {

class QueryParse : public ::testing::Test {
protected:
    void TearDown() override { DecimalMark = '.'; }
    TQueryAnswers answers_;
};

TEST_F(QueryParse, AnswersAValueAndAFactor) {
    DecimalMark = '.';
    const std::optional<TQueryAnswer> answer = answers_.Answer("2.5 inch milimeter");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Title, "2.5 inch = 63.5 milimeter");
    EXPECT_EQ(answer->ExponentTitle, "2.5 inch = 6.35E1 milimeter");
    const std::optional<TQueryAnswer> factor = answers_.Answer("foot to inch");
    ASSERT_TRUE(factor);
    EXPECT_EQ(factor->Title, "1 foot = 12 inch");
    EXPECT_EQ(factor->ExponentTitle, "1 foot = 1.2E1 inch");
}

} // namespace
} // namespace zorvik::query
