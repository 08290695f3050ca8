/*
 * Tests the runtime's Value type and its conversions: string-to-number parsing, number formatting,
 * 32-bit truncation, per-type conversions, loose and strict equality, reference sharing of arrays
 * and objects, undefined for missing reads, TypeError on wrong-type access, and deep equality.
 * Most tests walk a const table of cases and tag each failure with the input, through the stream
 * or SCOPED_TRACE, so one bad case does not hide the others. NaN expectations are checked with
 * std::isnan, because NaN never compares equal to itself.
 */
#include "runtime/value/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/Errors.h"
#include "runtime/value/Conversions.h"

using rt::Value;

namespace {

// kNaN marks cases whose result must be NaN; the loops detect it with isnan rather than comparing
// with EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Lets nested arrays be written inline as braced lists of anything convertible to Value.
Value arrayOf(std::vector<Value> items) {
    return Value::array(std::move(items));
}

}  // namespace

TEST(Conversions, StringToNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // Surrounding whitespace is trimmed and a blank string reads as 0. Trailing junk, a lone dot,
    // a decimal comma or an exponent without digits gives NaN. Hex is accepted with 0x, and only
    // the exact spelling Infinity counts as infinite. Overflow reaches infinity and underflow
    // reaches zero.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {" 12 ", 12},
        {"\t-3.5\n", -3.5},
        {"abc", kNaN},
        {"12abc", kNaN},
        {"1e3", 1000},
        {".5", 0.5},
        {"5.", 5},
        {"+7", 7},
        {"0x1A", 26},
        {"0xG", kNaN},
        {"Infinity", kInf},
        {"-Infinity", -kInf},
        {"inf", kNaN},
        {"nan", kNaN},
        {"1e999", kInf},
        {"1e-999", 0},
        {"1,5", kNaN},
        {".", kNaN},
        {"e5", kNaN},
        {"1e", kNaN},
        {"\xC2\xA0"
         "4",
         4},
        {"007", 7},
    };
    for (const auto& c : cases) {
        double got = rt::stringToNumber(c.text);
        // NaN cases go through isnan, since EXPECT_EQ would fail on NaN == NaN.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << "\" gave " << got;
        } else {
            EXPECT_EQ(got, c.expected) << '"' << c.text << '"';
        }
    }
}

TEST(Conversions, NumberToString) {
    struct Case {
        double value;
        const char* expected;
    };
    // Whole numbers print without exponent up to 1e20 and switch to exponent form at 1e21. Small
    // values print plainly down to 1e-6 and in exponent form from 1e-7. -0 prints as 0, and
    // 0.1+0.2 shows every digit needed to tell it apart from 0.3.
    const Case cases[] = {
        {1, "1"},
        {0.5, "0.5"},
        {-0.0, "0"},
        {-2.25, "-2.25"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {123456789012, "123456789012"},
        {1.5e21, "1.5e+21"},
        {1e-6, "0.000001"},
        {1e-7, "1e-7"},
        {1.25e-7, "1.25e-7"},
        {0.1 + 0.2, "0.30000000000000004"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {4294967296.0, "4294967296"},
        {14.728, "14.728"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::numberToString(c.value), c.expected) << c.value;
}

TEST(Conversions, ToInt32AndToUint32TruncateAndWrap) {
    struct Case {
        double value;
        std::int32_t asInt;
        std::uint32_t asUint;
    };
    // Values are truncated toward zero, then wrapped modulo 2^32. For -3.9, truncation gives -3,
    // which reads as 2^32-3 = 4294967293 unsigned; 2147483648 wraps to the lowest int32. NaN and
    // both infinities give 0, and 1e300 is so large that it is a multiple of 2^32, so it also
    // gives 0.
    const Case cases[] = {
        {3.9, 3, 3},
        {-3.9, -3, 4294967293u},
        {2147483648.0, -2147483648, 2147483648u},
        {4294967296.0 + 5, 5, 5},
        {-1, -1, 4294967295u},
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
        {1e300, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::toInt32(c.value), c.asInt) << c.value;
        EXPECT_EQ(rt::toUint32(c.value), c.asUint) << c.value;
    }
}

TEST(Value, ConversionsOfEveryType) {
    Value obj = Value::object("com.example.Score");
    struct Case {
        Value value;
        bool asBoolean;
        double asNumber;  // NaN compared as NaN
        std::int32_t asInt;
        const char* asString;
    };
    // The unsigned 4294967295 keeps its value under toNumber but toInt wraps it to -1. A string is
    // true unless it is empty, so "0" is true. Arrays convert through their joined text, so []
    // reads as 0, [5] as 5 and a mixed array as NaN. Objects print the last dotted part of their
    // class name.
    const Case cases[] = {
        {Value(), false, kNaN, 0, "undefined"},
        {Value(nullptr), false, 0, 0, "null"},
        {Value(true), true, 1, 1, "true"},
        {Value(false), false, 0, 0, "false"},
        {Value(-7), true, -7, -7, "-7"},
        {Value(4294967295u), true, 4294967295.0, -1, "4294967295"},
        {Value(0.0), false, 0, 0, "0"},
        {Value(kNaN), false, kNaN, 0, "NaN"},
        {Value(-2.7), true, -2.7, -2, "-2.7"},
        {Value(""), false, 0, 0, ""},
        {Value("0"), true, 0, 0, "0"},
        {Value(" 12 "), true, 12, 12, " 12 "},
        {Value("abc"), true, kNaN, 0, "abc"},
        {arrayOf({}), true, 0, 0, ""},
        {arrayOf({5}), true, 5, 5, "5"},
        {arrayOf({1, Value(), nullptr, "x", arrayOf({true, 2.5})}), true, kNaN, 0,
         "1,,,x,true,2.5"},
        {Value::object(), true, kNaN, 0, "[object Object]"},
        {obj, true, kNaN, 0, "[object Score]"},
        {Value::date(1500.0), true, 1500, 1500, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.debugString());
        EXPECT_EQ(c.value.toBoolean(), c.asBoolean);
        if (std::isnan(c.asNumber)) {
            EXPECT_TRUE(std::isnan(c.value.toNumber()));
        } else {
            EXPECT_EQ(c.value.toNumber(), c.asNumber);
        }
        EXPECT_EQ(c.value.toInt(), c.asInt);
        // A null asString skips the string check, which only the date case uses.
        if (c.asString) {
            EXPECT_EQ(c.value.toString(), c.asString);
        }
    }
}

TEST(Value, EqualityFollowsTheLanguage) {
    Value a = Value::object();
    Value b = Value::object();
    Value arr = arrayOf({1, 2});
    struct Case {
        Value left, right;
        bool loose, strict;
    };
    // Loosely, undefined and null equal only each other, strings and booleans compare as numbers,
    // and an array or object compares with a string through its text. Strictly, the kinds must
    // also match, yet 1, 1.0 and 1u still count as equal. Separate arrays holding the same items
    // are unequal either way.
    const Case cases[] = {
        {Value(), Value(nullptr), true, false},
        {Value(), Value(), true, true},
        {Value(nullptr), Value(0), false, false},
        {Value(), Value(false), false, false},
        {Value(1), Value(1.0), true, true},
        {Value(1u), Value(1), true, true},
        {Value(kNaN), Value(kNaN), false, false},
        {Value("1"), Value(1), true, false},
        {Value(""), Value(0), true, false},
        {Value(true), Value(1), true, false},
        {Value(true), Value("1"), true, false},
        {Value(false), Value("abc"), false, false},
        {Value("a"), Value("a"), true, true},
        {a, a, true, true},
        {a, b, false, false},
        {arr, Value("1,2"), true, false},
        {a, Value("[object Object]"), true, false},
        {arr, arrayOf({1, 2}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.debugString() + " vs " + c.right.debugString());
        EXPECT_EQ(c.left.looseEquals(c.right), c.loose);
        // Loose equality is checked in both orders to confirm it is symmetric.
        EXPECT_EQ(c.right.looseEquals(c.left), c.loose);
        EXPECT_EQ(c.left.strictEquals(c.right), c.strict);
    }
}

TEST(Value, ArraysAndObjectsAreSharedByCopy) {
    Value data = Value::object();
    Value alias = data;
    alias.set("rated", true);
    EXPECT_TRUE(data.get("rated").asBoolean());

    Value medals = arrayOf({});
    data.set("medalData", medals);
    // The push after set still shows through data, because set stored the same array that medals
    // refers to.
    medals.push(arrayOf({false, true, false}));
    EXPECT_EQ(data.get("medalData").length(), 1u);
    EXPECT_TRUE(data.get("medalData").at(0).at(1).asBoolean());
    EXPECT_TRUE(data.get("medalData").sameObject(medals));

    // Primitives are copied.
    Value n = 5;
    Value m = n;
    // Assigning 6 changes only m; n keeps 5.
    m = 6;
    EXPECT_EQ(n.toInt(), 5);
}

TEST(Value, MissingThingsReadAsUndefined) {
    Value obj = Value::object();
    EXPECT_TRUE(obj.get("absent").isUndefined());
    EXPECT_FALSE(obj.has("absent"));
    obj.set("n", nullptr);
    EXPECT_TRUE(obj.has("n"));
    EXPECT_TRUE(obj.get("n").isNull());
    EXPECT_TRUE(obj.get("n").isNullish());
    EXPECT_TRUE(Value(3).get("x").isUndefined());
    EXPECT_TRUE(arrayOf({1}).at(5).isUndefined());

    Value arr = arrayOf({});
    // Writing past the end grows the array to index+1 and fills the gap with undefined, which
    // joins as empty text, giving ",,c".
    arr.setAt(2, "c");
    EXPECT_EQ(arr.length(), 3u);
    EXPECT_TRUE(arr.at(0).isUndefined());
    EXPECT_EQ(arr.toString(), ",,c");
}

TEST(Value, WrongTypeAccessThrowsTypeError) {
    // Unlike the to* methods, the as* accessors do not convert, so a number read as a boolean
    // throws.
    EXPECT_THROW(Value(1).asBoolean(), rt::TypeError);
    EXPECT_THROW(Value(true).asString(), rt::TypeError);
    EXPECT_THROW(Value(nullptr).set("x", 1), rt::TypeError);
    EXPECT_THROW(Value::object().push(1), rt::TypeError);
    EXPECT_THROW(Value("x").dateTime(), rt::TypeError);
}

TEST(Value, DeepEqualsKeepsExactTypes) {
    // Unlike strictEquals, deepEquals treats NaN as equal to itself and tells int, unsigned and
    // double apart, as well as the two signed zeros.
    EXPECT_TRUE(Value(kNaN).deepEquals(Value(kNaN)));
    EXPECT_FALSE(Value(1).deepEquals(Value(1.0)));
    EXPECT_FALSE(Value(1).deepEquals(Value(1u)));
    EXPECT_FALSE(Value(0.0).deepEquals(Value(-0.0)));
    EXPECT_FALSE(Value::object("A").deepEquals(Value::object("B")));
    Value x = Value::object();
    x.set("list", arrayOf({true, 2, "three"}));
    Value y = Value::object();
    y.set("list", arrayOf({true, 2, "three"}));
    EXPECT_TRUE(x.deepEquals(y));
    // get returns the shared list, so setAt changes y in place, and 2.0 is a double where x holds
    // an int.
    y.get("list").setAt(1, 2.0);
    EXPECT_FALSE(x.deepEquals(y));

    // Cycles neither hang comparison nor printing.
    Value loop = arrayOf({1});
    // The array now contains itself, making a reference cycle.
    loop.push(loop);
    EXPECT_TRUE(loop.deepEquals(loop));
    // The self-reference joins as empty text, giving "1,".
    EXPECT_EQ(loop.toString(), "1,");
    EXPECT_NE(loop.debugString().find("<cycle>"), std::string::npos);
    loop.resize(0);  // a cycle is only freed once it is broken
}
