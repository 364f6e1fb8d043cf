#include "engine/io/late_library.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The first failure is the one kept: a missing function names itself, and what fails after it does not replace it.
TEST(LateLibrary, KeepsTheFirstFailureAndNamesTheLibraryAndWhatIsMissing) {
  LateLibrary maths("the maths library", "libm.so.6");
  double (*cosine)(double) = nullptr;
  maths.Take("cos", cosine);
  ASSERT_TRUE(maths.Ok()) << maths.Error();
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

  void (*missing)() = reinterpret_cast<void (*)()>(1);
  maths.Take("torvane_no_such_function", missing);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(maths.Error(), "the maths library libm.so.6: it has no torvane_no_such_function");
  maths.Fail("it cannot start");
  EXPECT_EQ(maths.Error(), "the maths library libm.so.6: it has no torvane_no_such_function");

  LateLibrary absent("the absent library", "libtorvane-absent.so.0");
  absent.Take("cos", cosine);
  EXPECT_EQ(cosine, nullptr);
  EXPECT_EQ(absent.Error().rfind("the absent library libtorvane-absent.so.0 cannot be loaded: ", 0), 0u)
      << absent.Error();
}

}  // namespace
}  // namespace engine
