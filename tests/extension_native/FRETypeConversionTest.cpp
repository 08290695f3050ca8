/*
 * Tests the native extension's conversions between C++ values and runtime values: text beyond
 * ASCII round-trips, failures come back as result codes and leave their targets untouched, and
 * bool, int and date properties land with their types. Each test builds a plain object through
 * FRENewObject, sets properties through the conversion helpers, and then reads the runtime value
 * behind the handle through ObjectHandles::lookup. The fixture declares the Runtime before the
 * Frame, so the runtime is constructed first and destroyed last.
 */
#include "extension/native/FRETypeConversion.h"

#include <gtest/gtest.h>

#include <chrono>

#include "runtime/core/Runtime.h"
#include "runtime/extension/ObjectHandles.h"

namespace {

using namespace ext::native;

// The conversions work on object handles, which live inside a native call: the frame stands in
// for one.
class FRETypeConversionTest : public ::testing::Test {
  protected:
    // Creates an empty instance of class Object with no constructor arguments. A failing result is
    // recorded as a test failure, and the handle stays null.
    FREObject plainObject() {
        FREObject object = nullptr;
        EXPECT_EQ(
            FRENewObject(reinterpret_cast<const uint8_t*>("Object"), 0, nullptr, &object, nullptr),
            FRE_OK);
        return object;
    }
    // Resolves the handle to the runtime value it refers to. If the lookup fails, it returns
    // rt::Value::null() so the caller still gets a value.
    rt::Value valueOf(FREObject object) {
        rt::Value* value = nullptr;
        EXPECT_EQ(rt::ObjectHandles::lookup(object, value), FRE_OK);
        return value ? *value : rt::Value::null();
    }

    rt::Runtime runtime;
    rt::ObjectHandles::Frame call;
};

TEST_F(FRETypeConversionTest, TextBeyondAsciiArrivesWhole) {
    FREObject player = plainObject();
    // Latin letters with diacritics, CJK characters and an emoji make this multi-byte UTF-8,
    // including a four-byte sequence.
    const std::string alias = "Ünïcødé 骑手 🚲";
    ASSERT_EQ(FRESetObjectPropertyString(player, "alias", alias), FRE_OK);
    EXPECT_TRUE(valueOf(player).get("alias").strictEquals(rt::Value(alias)));
    std::string back;
    // newString builds a handle from the same text, so reading it back checks the opposite
    // direction.
    ASSERT_EQ(FREGetObjectAsString(newString(alias), back), FRE_OK);
    EXPECT_EQ(back, alias);
}

TEST_F(FRETypeConversionTest, ErrorsComeBackAsResultCodes) {
    FREObject player = plainObject();
    // A missing string is refused with FRE_INVALID_ARGUMENT, and no property is created.
    EXPECT_EQ(FRESetObjectPropertyString(player, "alias", std::nullopt), FRE_INVALID_ARGUMENT);
    EXPECT_FALSE(valueOf(player).has("alias"));
    std::string text = "kept";
    // A null handle is a type mismatch, and the output string keeps its earlier content.
    EXPECT_EQ(FREGetObjectAsString(nullptr, text), FRE_TYPE_MISMATCH);
    EXPECT_EQ(text, "kept");
    // readString reports failure as std::nullopt, not as a code, when the handle holds a boolean.
    EXPECT_EQ(readString(newBool(true)), std::nullopt);
    // Not an object: the first failing call's code.
    EXPECT_EQ(FRESetObjectPropertyBool(newString("x"), "flag", true), FRE_TYPE_MISMATCH);
}

TEST_F(FRETypeConversionTest, PropertiesOfEachKind) {
    FREObject record = plainObject();
    // 86,400,123 ms after the epoch is one day plus 123 ms, so the milliseconds must survive the
    // conversion.
    const auto date = std::chrono::system_clock::time_point(std::chrono::milliseconds(86'400'123));
    ASSERT_EQ(FRESetObjectPropertyBool(record, "isFriend", true), FRE_OK);
    ASSERT_EQ(FRESetObjectPropertyInt(record, "rank", -7), FRE_OK);
    ASSERT_EQ(FRESetObjectPropertyDate(record, "date", date), FRE_OK);
    const rt::Value value = valueOf(record);
    EXPECT_TRUE(value.get("isFriend").strictEquals(rt::Value(true)));
    EXPECT_TRUE(value.get("rank").strictEquals(rt::Value(-7)));
    ASSERT_TRUE(value.get("date").isDate());
    EXPECT_EQ(value.get("date").dateTime(), 86'400'123.0);
}

}  // namespace
