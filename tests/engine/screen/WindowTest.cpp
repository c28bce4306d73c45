/*
 * Checks the order in which the window manager offers input to, updates and draws its windows, and
 * what happens when windows open, close or are deleted in the middle of such a walk. Test windows
 * write each call into a log shared through the fixture, and can run an action from inside a call
 * to change the manager's lists at that moment. The fixture drives the host clock so that the
 * frame delta is 33. The drawing tests add a 64 x 32 headless display and compare pixels as well
 * as the log.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/Window.h"
#include "engine/screen/WindowManager.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"

namespace {

using mw::FixedPoint;
using mw::Vector2;
using mw::Window;
using mw::WindowManager;
using testsupport::Image;
using testsupport::Rgba;

// A window that logs what it is asked to do, can run an action from its Update or
// HandleInput, and draws a filled rectangle of its colour over its position and size.
class LogWindow : public Window {
public:
    // The log is kept by reference and must outlive the window.
    LogWindow(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    // The entry is written before the action runs, so the log keeps the order of the calls even
    // when an action closes this window or opens others.
    void Update(std::uint32_t ms) override {
        m_log.push_back("update " + m_name + " " + std::to_string(ms));
        if (m_onUpdate) m_onUpdate();
    }
    bool HandleInput() override {
        m_log.push_back("input " + m_name);
        if (m_onInput) m_onInput();
        return m_consumes;
    }
    void Draw() override {
        m_log.push_back("draw " + m_name);
        // Raw fixed-point values go straight to GL as GL_FIXED. The corners are ordered top left,
        // top right, bottom left, bottom right, as a triangle strip needs to fill the rectangle.
        const GLfixed x0 = m_Position.x.Raw(), y0 = m_Position.y.Raw();
        const GLfixed x1 = (m_Position.x + m_Size.x).Raw(), y1 = (m_Position.y + m_Size.y).Raw();
        const GLfixed quad[] = {x0, y0, m_Depth.Raw(), x1, y0, m_Depth.Raw(), x0, y1, m_Depth.Raw(),
                                x1, y1, m_Depth.Raw()};
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FIXED, 0, quad);
        glColor4x(m_color[0], m_color[1], m_color[2], 0x10000);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onInput;
    bool m_consumes = false;
    GLfixed m_color[3] = {0x10000, 0x10000, 0x10000};
};

class WindowManagerTest : public ::testing::Test {
protected:
    // Two host updates are needed for a known delta: the first sets the time to 100, the second
    // moves it to 133. The host must exist before this and before the window manager is used.
    void SetUp() override {
        mw::GameHost::Create();
        m_clock.Set(100);
        mw::GameHost::s_pGameHost->Update();
        m_clock.Set(133);
        mw::GameHost::s_pGameHost->Update();   // delta 33
        WindowManager::Create();
        m_wm = WindowManager::sm_pInstance;
    }
    void TearDown() override {
        WindowManager::Destroy();
        mw::GameHost::Destroy();
    }

    // The fixture owns the window. The returned pointer stays good as more windows are made, since
    // growing the vector moves the owners and not the windows.
    LogWindow* Make(const std::string& name) {
        m_windows.emplace_back(new LogWindow(name, m_log));
        return m_windows.back().get();
    }

    testsupport::ManualClockScope m_clock{0};
    WindowManager* m_wm = nullptr;
    std::vector<std::string> m_log;
    // Declared after the log, so the windows are destroyed before the log they refer to. Both
    // outlive TearDown, so windows may still be open when the manager goes.
    std::vector<std::unique_ptr<LogWindow>> m_windows;
};

typedef std::vector<std::string> Log;

TEST_F(WindowManagerTest, WindowStatesAndSettersKeepTheirValues) {
    LogWindow* w = Make("a");
    EXPECT_EQ(w->GetWindowState(), 0u);
    EXPECT_TRUE(w->GetVisible());
    EXPECT_EQ(w->GetScreen(), nullptr);
    EXPECT_EQ(w->GetTypeInfo(), &Window::typeInfo);
    EXPECT_STREQ(Window::typeInfo.name, "mw::Window");
    // Closing a window that was never opened leaves it at 0.
    w->Close();
    EXPECT_EQ(w->GetWindowState(), 0u);
    w->Open();
    EXPECT_EQ(w->GetWindowState(), 2u);
    w->Close();
    EXPECT_EQ(w->GetWindowState(), 0u);

    // State 1 counts as open for both.
    struct Opening : LogWindow {
        using LogWindow::LogWindow;
        // No public call used here leads to state 1, so a derived class sets it. Open then leaves
        // 1 alone instead of raising it to 2, and Close takes it straight to 0.
        void SetOpening() { m_WindowState = 1; }
    } opening("b", m_log);
    opening.SetOpening();
    opening.Open();
    EXPECT_EQ(opening.GetWindowState(), 1u);
    opening.Close();
    EXPECT_EQ(opening.GetWindowState(), 0u);

    mw::Screen screen(0, 480, 272, 480, 272);
    // A window without a size takes the screen's size; the one below, sized beforehand, keeps its
    // 10 x 20.
    w->SetScreen(&screen);
    EXPECT_EQ(w->GetSize(), Vector2(FixedPoint(480), FixedPoint(272)));
    LogWindow* sized = Make("c");
    sized->SetSize(Vector2(FixedPoint(10), FixedPoint(20)));
    sized->SetScreen(&screen);
    EXPECT_EQ(sized->GetSize(), Vector2(FixedPoint(10), FixedPoint(20)));
    EXPECT_EQ(sized->GetScreen(), &screen);
}

TEST_F(WindowManagerTest, InputGoesToTopWindowsNewestFirstUntilOneConsumes) {
    LogWindow* n1 = Make("n1");
    LogWindow* n2 = Make("n2");
    LogWindow* t1 = Make("t1");
    LogWindow* t2 = Make("t2");
    m_wm->OpenWindow(n1, false);
    m_wm->OpenWindow(n2, false);
    m_wm->OpenWindow(t1, true);
    m_wm->OpenWindow(t2, true);
    m_wm->HandleInput();
    EXPECT_EQ(m_log, (Log{"input t2", "input t1", "input n2", "input n1"}));

    m_log.clear();
    // n2 would consume as well but is never asked: the walk ends at t1, so the normal windows get
    // nothing.
    t1->m_consumes = true;
    n2->m_consumes = true;
    m_wm->HandleInput();
    EXPECT_EQ(m_log, (Log{"input t2", "input t1"}));

    // Closed and invisible windows are offered input alike: only the lists count.
    m_log.clear();
    t1->m_consumes = false;
    // t2 is still asked although invisible. n2 still consumes from the step above, which is why n1
    // is missing from the log.
    t2->SetVisible(false);
    m_wm->HandleInput();
    EXPECT_EQ(m_log, (Log{"input t2", "input t1", "input n2"}));
}

TEST_F(WindowManagerTest, WindowsOpenedDuringInputWaitForTheWalkThatCopiedThem) {
    LogWindow* n1 = Make("n1");
    LogWindow* t1 = Make("t1");
    LogWindow* newTop = Make("newTop");
    LogWindow* newNormal = Make("newNormal");
    m_wm->OpenWindow(n1, false);
    m_wm->OpenWindow(t1, true);
    t1->m_onInput = [&] {
        // The walk over the top windows runs on a copy taken before this call, so newTop has to
        // wait for the next HandleInput.
        m_wm->OpenWindow(newTop, true);
        m_wm->OpenWindow(newNormal, false);
        // Without this the second HandleInput would open both windows again. It comes last because
        // it destroys the lambda that is running, along with its captures.
        t1->m_onInput = nullptr;
    };
    m_wm->HandleInput();
    // The normal list is copied after the top walk, so its new window is offered input.
    EXPECT_EQ(m_log, (Log{"input t1", "input newNormal", "input n1"}));
    m_log.clear();
    m_wm->HandleInput();
    EXPECT_EQ(m_log, (Log{"input newTop", "input t1", "input newNormal", "input n1"}));
}

TEST_F(WindowManagerTest, WindowClosedAndDeletedDuringInputIsPassedOver) {
    LogWindow* n1 = Make("n1");
    // Not made through Make, because the action below deletes it and the fixture's owner would
    // delete it a second time.
    LogWindow* victim = new LogWindow("victim", m_log);
    LogWindow* t1 = Make("t1");
    m_wm->OpenWindow(n1, false);
    m_wm->OpenWindow(victim, false);
    m_wm->OpenWindow(t1, true);
    t1->m_onInput = [&] {
        // The window must leave the manager's list before it is deleted. The normal list is copied
        // after the top walk, so that copy no longer holds the dead pointer.
        m_wm->CloseWindow(victim);
        delete victim;   // its owner deletes it once it is closed
    };
    m_wm->HandleInput();
    EXPECT_EQ(m_log, (Log{"input t1", "input n1"}));
}

TEST_F(WindowManagerTest, UpdateSurvivesWindowsClosingAndOpeningMidWalk) {
    LogWindow* a = Make("a");
    LogWindow* b = Make("b");
    LogWindow* c = Make("c");
    LogWindow* d = Make("d");
    LogWindow* late = Make("late");
    LogWindow* top = Make("top");
    m_wm->OpenWindow(a, false);
    m_wm->OpenWindow(b, false);
    m_wm->OpenWindow(c, false);
    m_wm->OpenWindow(d, false);
    m_wm->OpenWindow(top, true);
    a->m_onUpdate = [&] { m_wm->CloseWindow(a); };                         // itself
    b->m_onUpdate = [&] { m_wm->CloseWindow(c); };                         // the next one
    d->m_onUpdate = [&] { m_wm->OpenWindow(late, false); d->m_onUpdate = nullptr; };
    // The log shows 33 and not 999: windows get the host's delta, not the argument. Unlike input,
    // this walk follows the live list: a removes itself and b still gets its turn, c is gone
    // before it is reached, and late, opened by d, is updated in the same pass.
    m_wm->Update(999);
    EXPECT_EQ(m_log, (Log{"update a 33", "update b 33", "update d 33", "update late 33", "update top 33"}));
    EXPECT_EQ(a->GetWindowState(), 0u);
    EXPECT_EQ(c->GetWindowState(), 0u);
    EXPECT_EQ(m_wm->GetNormalWindows(), (WindowManager::WindowList{b, d, late}));
}

TEST_F(WindowManagerTest, OpenTwiceMeansTwiceAndCloseRemovesOne) {
    LogWindow* a = Make("a");
    LogWindow* t = Make("t");
    m_wm->OpenWindow(a, false);
    m_wm->OpenWindow(a, false);
    m_wm->Update(0);
    EXPECT_EQ(m_log, (Log{"update a 33", "update a 33"}));
    m_wm->CloseWindow(a);
    // The same window sits in the list twice and one entry remains, yet its state is already 0:
    // the state does not count how often it was opened.
    EXPECT_EQ(m_wm->GetNormalWindows().size(), 1u);
    EXPECT_EQ(a->GetWindowState(), 0u);

    // A window in neither list is only closed; the normal list is searched first.
    LogWindow* stray = Make("stray");
    stray->Open();
    m_wm->CloseWindow(stray);
    EXPECT_EQ(stray->GetWindowState(), 0u);
    m_wm->OpenWindow(t, true);
    // t is not in the normal list, so the search goes on to the top list; the remaining entry for
    // a is left as it was.
    m_wm->CloseWindow(t);
    EXPECT_TRUE(m_wm->GetTopWindows().empty());
    EXPECT_EQ(m_wm->GetNormalWindows().size(), 1u);
}

TEST_F(WindowManagerTest, DestroyLeavesOpenWindowsAlone) {
    LogWindow* a = Make("a");
    m_wm->OpenWindow(a, false);
    // The manager does not own its windows: a keeps state 2 and gets no further call. From here
    // m_wm points to the old manager, so the rest of the test reads sm_pInstance.
    WindowManager::Destroy();
    EXPECT_EQ(WindowManager::sm_pInstance, nullptr);
    EXPECT_EQ(a->GetWindowState(), 2u);
    EXPECT_TRUE(m_log.empty());
    // TearDown destroys this new manager.
    WindowManager::Create();
    EXPECT_NE(WindowManager::sm_pInstance, nullptr);
    EXPECT_EQ(WindowManager::sm_pInstance->m_Profiler.m_Name, "Test");
    EXPECT_EQ(WindowManager::sm_pInstance->m_ClearColor[3], FixedPoint(255));
}

// Drawing on the headless display through the screen manager.
class WindowDrawTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        // The profile size must be set before the screen manager opens the display. The base class
        // comes first, so the host and the window manager already exist.
        m_profile->screenWidth = 64;
        m_profile->screenHeight = 32;
        mw::ScreenManager::Create();
        ASSERT_TRUE(platform::display::IsOpen());
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the display first, then the window manager and
        // the host.
        mw::ScreenManager::Destroy();
        WindowManagerTest::TearDown();
    }

    // Colour parts are 16.16 fixed point, so 0x10000 is full strength and reads back as 255.
    LogWindow* Rect(const std::string& name, int x, int y, int w, int h, GLfixed r, GLfixed g, GLfixed b) {
        LogWindow* win = Make(name);
        win->SetPosition(Vector2(FixedPoint(x), FixedPoint(y)));
        win->SetSize(Vector2(FixedPoint(w), FixedPoint(h)));
        win->m_color[0] = r;
        win->m_color[1] = g;
        win->m_color[2] = b;
        return win;
    }

    // Clear has to come first, or pixels and depth from an earlier frame would remain. No swap
    // follows; the tests read the picture straight afterwards.
    void Frame() {
        m_wm->Clear();
        m_wm->Draw();
    }

    testsupport::ProfileScope m_profile;
};

TEST_F(WindowDrawTest, NormalThenTopWindowsDrawOldestFirst) {
    // Each window draws at depth 0 on its own empty depth buffer, so later windows cover.
    LogWindow* top = Rect("top", 20, 0, 20, 32, 0, 0, 0x10000);
    LogWindow* back = Rect("back", 0, 0, 40, 32, 0x10000, 0, 0);
    LogWindow* front = Rect("front", 10, 0, 20, 32, 0, 0x10000, 0);
    LogWindow* hidden = Rect("hidden", 0, 0, 64, 32, 0x10000, 0x10000, 0x10000);
    // Opened first but drawn last, which shows that the top list comes after the normal one
    // whatever the order of opening.
    m_wm->OpenWindow(top, true);
    m_wm->OpenWindow(back, false);
    m_wm->OpenWindow(hidden, false);
    m_wm->OpenWindow(front, false);
    // This white window spans the whole display, so drawing it would spoil the black at x = 50 as
    // well as the log.
    hidden->SetVisible(false);
    Frame();
    EXPECT_EQ(m_log, (Log{"draw back", "draw front", "draw top"}));
    const Image img = testsupport::ReadScreen();
    // Across the row, back covers 0 to 39, front 10 to 29 and top 20 to 39. So x = 5 shows back,
    // 15 front over back, 25 top over both, 35 top over back, and 50 nothing.
    EXPECT_EQ(img.At(5, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img.At(15, 16), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.At(25, 16), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(img.At(35, 16), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(img.At(50, 16), (Rgba{0, 0, 0, 255})) << "cleared to opaque black";
}

TEST_F(WindowDrawTest, DrawSetsSharedStateAndTheScreenViewport) {
    LogWindow* a = Rect("a", 0, 0, 8, 8, 0x10000, 0x10000, 0x10000);
    m_wm->OpenWindow(a, false);
    m_wm->m_Translation = mw::Vector3(FixedPoint(4), FixedPoint(2), FixedPoint());
    // A wrong viewport on purpose: Draw has to put back the full 64 x 32 itself.
    glViewport(0, 0, 1, 1);
    Frame();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 32);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The translation moves every window.
    const Image img = testsupport::ReadScreen();
    // Moved by (4, 2), the 8 x 8 window covers x 4 to 11 and y 2 to 9. The four points are its
    // first and last pixels and the ones just outside them.
    EXPECT_EQ(img.At(4, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(img.At(3, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(img.At(11, 9), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(img.At(12, 10), (Rgba{0, 0, 0, 255}));
}

} // namespace
