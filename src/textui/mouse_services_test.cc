// Mouse services over the driver: detection, position and buttons only when present, cell hit tests.
#include "textui/mouse_services.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace wrf {
namespace {

// A driver whose pointer positions are scripted call by call.
class FakeMouseDevice : public MouseDevice {
 public:
  bool installed = true;
  int detectCalls = 0;
  // Counts reads of X, Y and buttons together; detection has its own counter.
  int readCalls = 0;
  std::deque<int> xs, ys;  // the last value stays once the script runs out
  int buttons = 0;
  // Pointer commands in the order they arrived, so a test can check sequence as well as arguments.
  std::vector<std::string> calls;

  bool Detect() override {
    ++detectCalls;
    return installed;
  }
  int X() override { return Next(xs); }
  int Y() override { return Next(ys); }
  int Buttons() override {
    ++readCalls;
    return buttons;
  }
  void SetPosition(int x, int y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  void Show() override { calls.push_back("show"); }
  void Hide() override { calls.push_back("hide"); }

  void PlaceAt(int x, int y) {
    xs = {x};
    ys = {y};
  }

 private:
  // Hands out the script one value per call and repeats the last. The queue must not be empty, so
  // a test has to place the pointer before anything reads it.
  int Next(std::deque<int>& values) {
    ++readCalls;
    int value = values.front();
    if (values.size() > 1) values.pop_front();
    return value;
  }
};

class MouseServicesTest : public ::testing::Test {
 protected:
  FakeMouseDevice device;
  // Holds a reference to `device`, which therefore has to be declared first.
  MouseServices mouse{device};
};

TEST_F(MouseServicesTest, DetectingAMouseResetsItOnceMore) {
  EXPECT_TRUE(mouse.DetectMouse());
  EXPECT_TRUE(mouse.MousePresent());
  // One call finds the mouse and the second is the reset, which goes through the same driver call.
  EXPECT_EQ(device.detectCalls, 2);
}

TEST_F(MouseServicesTest, WithoutADriverPositionAndButtonsAreZeroWithoutAsking) {
  device.installed = false;
  // Non-zero values, so the zeros expected below cannot have come from the driver.
  device.PlaceAt(100, 50);
  device.buttons = 1;
  EXPECT_FALSE(mouse.DetectMouse());
  EXPECT_EQ(device.detectCalls, 1);
  EXPECT_EQ(mouse.MouseX(), 0);
  EXPECT_EQ(mouse.MouseY(), 0);
  EXPECT_EQ(mouse.MouseButtons(), 0);
  EXPECT_EQ(device.readCalls, 0);
}

TEST_F(MouseServicesTest, AMouseNeverLookedForIsAbsent) {
  mouse.SetMousePresent(false);
  device.buttons = 2;
  EXPECT_EQ(mouse.MouseButtons(), 0);
  EXPECT_EQ(device.detectCalls, 0);
}

TEST_F(MouseServicesTest, PositionAndButtonsAreTheDriversOwn) {
  mouse.DetectMouse();
  device.PlaceAt(639, 199);
  device.buttons = 3;
  EXPECT_EQ(mouse.MouseX(), 639);
  EXPECT_EQ(mouse.MouseY(), 199);
  // 3 is bit 0 and bit 1, left and right.
  EXPECT_EQ(mouse.MouseButtons(), 3) << "both buttons together";
}

TEST_F(MouseServicesTest, PointerCallsGoToTheDriverWhateverItsPresence) {
  // Detection has not run, so the mouse counts as absent, yet all three commands reach the driver.
  mouse.ShowMouse();
  mouse.SetMousePosition(0, 0);
  mouse.HideMouse();
  EXPECT_EQ(device.calls, (std::vector<std::string>{"show", "move 0,0", "hide"}));
}

TEST_F(MouseServicesTest, MouseInAreaTestsThePointersCell) {
  struct Case {
    const char* name;
    int x, y;
    int left, top, right, bottom;
    bool inside;
  };
  // A cell is units / 8 + 1: 7 is still cell 1, 8 is cell 2, and 639 is column 80. All four edges
  // belong to the rectangle, so 607 (column 76) is inside and 608 (column 77) is not.
  const Case cases[] = {
      {"top-left cell", 0, 0, 1, 1, 1, 1, true},
      {"last unit of the top-left cell", 7, 7, 1, 1, 1, 1, true},
      {"first unit of the next column", 8, 0, 1, 1, 1, 1, false},
      {"bottom-right cell", 639, 199, 80, 25, 80, 25, true},
      {"inside a rectangle", 12 * 8, 4 * 8, 3, 4, 76, 21, true},
      {"left of it", 1 * 8, 10 * 8, 3, 4, 76, 21, false},
      {"right of it", 76 * 8, 10 * 8, 3, 4, 76, 21, false},
      {"above it", 10 * 8, 2 * 8, 3, 4, 76, 21, false},
      {"below it", 10 * 8, 21 * 8, 3, 4, 76, 21, false},
      {"on the right edge", 75 * 8 + 7, 20 * 8 + 7, 3, 4, 76, 21, true},
  };
  // Without this, positions would read as 0 and the scripted ones would be ignored.
  mouse.DetectMouse();
  for (const Case& c : cases) {
    device.PlaceAt(c.x, c.y);
    EXPECT_EQ(mouse.MouseInArea(c.left, c.top, c.right, c.bottom), c.inside) << c.name;
  }
}

TEST_F(MouseServicesTest, MouseInAreaReadsThePositionAfreshForEachTest) {
  mouse.DetectMouse();
  // The left test reads 72, column 10, and passes; the right test reads 80, column 11, and fails.
  // The rows are then not read at all.
  device.xs = {9 * 8, 10 * 8};  // column 10, then 11
  device.ys = {5 * 8};
  EXPECT_FALSE(mouse.MouseInArea(10, 1, 10, 25)) << "the pointer moved off between the two column tests";
  device.readCalls = 0;
  device.PlaceAt(9 * 8, 5 * 8);
  EXPECT_TRUE(mouse.MouseInArea(10, 1, 10, 25));
  // A hit needs all four tests, hence two reads of X and two of Y.
  EXPECT_EQ(device.readCalls, 4);
}

TEST_F(MouseServicesTest, WithoutAMouseThePointerCountsAsTopLeft) {
  // Absent positions read as 0, which is cell 1,1, so a rectangle covering that corner reports a
  // hit. Callers have to check for a mouse first.
  EXPECT_TRUE(mouse.MouseInArea(1, 1, 7, 25));
  EXPECT_FALSE(mouse.MouseInArea(2, 1, 7, 25));
  EXPECT_EQ(device.readCalls, 0);
}

}  // namespace
}  // namespace wrf
