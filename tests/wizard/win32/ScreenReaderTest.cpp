// What a screen reader reads of the three windows through MSAA: every
// control of the main window, the licence dialog and the shortcut dialog
// asked for its object with AccessibleObjectFromWindow, as a screen reader
// asks, and a WinEvent listener that hears the gauge during an
// installation. Each table is printed as it was read.
//
// Standard controls keep the system's objects, and Wine's for buttons,
// check and radio buttons report the role "client" where Windows reports
// the control's kind: roles and values are checked only where the program
// answers itself (the controls it draws), names everywhere but on the
// memos, whose text must be read, as name or as value.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "WizardFixture.h"
#include "gui/Keyboard.h"
#include "gui/win32/Win32Testing.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/WindowsSupport.h"
#include "tools/MyTools.h"
#include "wizard/LicencjaE.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"
// After windows.h: automation and MSAA, which WIN32_LEAN_AND_MEAN leaves out.
#include <ole2.h>
#include <oleacc.h>

namespace {

using gui::testing::ClickAt;
using gui_testing::ModalScript;
using platform::win32::LoadSystemLibrary;
using platform::win32::ResolveFunction;
using wizard_testing::WizardTest;

// The screen reader's side of oleacc. Loaded, not linked: its import
// library defines IID_IAccessible a second time beside libuuid's.
struct OleaccClient {
  decltype(&::AccessibleObjectFromWindow) fromWindow = nullptr;
  decltype(&::AccessibleObjectFromEvent) fromEvent = nullptr;
  decltype(&::GetRoleTextW) roleText = nullptr;
};

const OleaccClient& Oleacc() {
  static const OleaccClient client = [] {
    OleaccClient c;
    HMODULE module = LoadSystemLibrary("oleacc.dll");
    ResolveFunction(module, "AccessibleObjectFromWindow", c.fromWindow);
    ResolveFunction(module, "AccessibleObjectFromEvent", c.fromEvent);
    ResolveFunction(module, "GetRoleTextW", c.roleText);
    EXPECT_TRUE(c.fromWindow && c.fromEvent && c.roleText) << "oleacc.dll";
    return c;
  }();
  return client;
}

std::string AnsiOf(BSTR text) {
  if (!text) return {};
  const int length = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
  SysFreeString(text);
  return out;
}

// In the system's language, in UTF-8 for the log.
std::string RoleText(LONG role) {
  wchar_t text[64] = L"";
  if (Oleacc().roleText) Oleacc().roleText(static_cast<DWORD>(role), text, 64);
  char utf8[256] = "";
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  return utf8;
}

// One control as a screen reader reads it.
struct Heard {
  std::string control;
  LONG role = 0;
  std::string name, value;
  bool invisible = false;
};

Heard ReadObject(IAccessible* object, VARIANT child, const std::string& control) {
  Heard heard;
  heard.control = control;
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4) heard.role = role.lVal;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(child, &text))) heard.name = AnsiOf(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accValue(child, &text))) heard.value = AnsiOf(text);
  VARIANT state;
  VariantInit(&state);
  if (SUCCEEDED(object->get_accState(child, &state)) && state.vt == VT_I4)
    heard.invisible = (state.lVal & STATE_SYSTEM_INVISIBLE) != 0;
  return heard;
}

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

Heard Read(const gui::TControl& control) {
  auto* hwnd = static_cast<HWND>(gui::win32::testing::WindowOf(control));
  IAccessible* object = nullptr;
  if (!Oleacc().fromWindow) return {};
  const HRESULT got =
      Oleacc().fromWindow(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object));
  EXPECT_TRUE(SUCCEEDED(got) && object) << control.Name() << ": no object, " << got;
  if (!object) {
    Heard none;
    none.control = control.Name();
    return none;
  }
  Heard heard = ReadObject(object, Self(), control.Name());
  object->Release();
  return heard;
}

// A text as a cell of the printed table: blanks and line breaks as one
// blank, cut after 40 characters.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line.size() <= 40 ? line : line.substr(0, 37) + "...";
}

// The window and every control on it, printed as a table.
std::vector<Heard> ReadWindow(gui::TForm& form) {
  std::vector<Heard> table{Read(form)};
  for (gui::TControl* control : gui::AllControls(form)) table.push_back(Read(*control));
  std::printf("%s (%s):\n", form.Name().c_str(), form.Caption().c_str());
  for (const Heard& h : table) {
    std::printf("  %-13s| %-14s| %-28s| %s%s\n", h.control.c_str(), RoleText(h.role).c_str(),
                OneLine(h.name).c_str(), OneLine(h.value).c_str(),
                h.invisible ? " (invisible)" : "");
  }
  std::fflush(stdout);
  return table;
}

// What a control must read as. No role: the system's object, not checked.
// No name: a memo, whose text must be its name or its value.
struct Expected {
  const char* control;
  std::optional<LONG> role;
  const char* name;
  const char* value = "";
  bool invisible = false;
};

void ExpectTable(const std::vector<Heard>& table, const std::vector<Expected>& expected,
                 const gui::TForm& form) {
  ASSERT_EQ(table.size(), expected.size() + 1) << "the window and each of its controls";
  EXPECT_EQ(table[0].name, form.Caption()) << "the window is named by its caption";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Heard& h = table[i + 1];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.control);
    EXPECT_EQ(h.control, e.control);
    if (e.role) {
      EXPECT_EQ(h.role, *e.role) << RoleText(h.role);
      EXPECT_EQ(h.value, e.value);
      EXPECT_EQ(h.invisible, e.invisible);
    }
    if (e.name) {
      EXPECT_EQ(h.name, e.name);
    }
  }
}

// The memo's first line that is more than blanks, read as name or value.
void ExpectMemoRead(const std::vector<Heard>& table, const gui::TMemo& memo) {
  std::string line;
  for (const std::string& l : memo.Lines().Lines()) {
    if (l.find_first_not_of(' ') != std::string::npos) {
      line = l.substr(l.find_first_not_of(' '));
      break;
    }
  }
  ASSERT_FALSE(line.empty());
  for (const Heard& h : table) {
    if (h.control != memo.Name()) continue;
    EXPECT_TRUE(h.name.find(line) != std::string::npos || h.value.find(line) != std::string::npos)
        << memo.Name() << " does not read \"" << line << "\"";
  }
}

// The values the listener heard, read from the object the event names.
struct ValueEvents {
  HWND gauge = nullptr;
  std::vector<std::string> values;
  int others = 0;  // events for another window or object
};
ValueEvents* g_heard = nullptr;

void CALLBACK HearValue(HWINEVENTHOOK, DWORD, HWND hwnd, LONG objectId, LONG childId, DWORD,
                        DWORD) {
  if (!g_heard) return;
  if (hwnd != g_heard->gauge || objectId != OBJID_CLIENT || childId != CHILDID_SELF) {
    ++g_heard->others;
    return;
  }
  IAccessible* object = nullptr;
  VARIANT child;
  VariantInit(&child);
  if (!Oleacc().fromEvent || FAILED(Oleacc().fromEvent(hwnd, objectId, childId, &object, &child)) ||
      !object) {
    g_heard->values.push_back("(no object)");
    return;
  }
  g_heard->values.push_back(ReadObject(object, child, "G1").value);
  object->Release();
}

class ScreenReaderTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    auto& store = UseResources();
    store.Add("FILE_LST", kEditionList);
    for (const char* name : {"RuvodO.cnt", "RuvodO.exe", "RUVODO.HLP", "ruvodO.hu", "SorbiX.HU",
                             "VT-16.def", "VT-32.def", "VT-64P.def", "VT-8.def"}) {
      store.Add(tools::ResourceNameOf(name), std::string("payload of ") + name);
    }
    UseRecordingShell();
  }

  // "Next", the licence accepted, the run, the shortcuts declined; each
  // dialog read by `read` before it is answered.
  void Install(const std::function<void(gui::TForm&)>& read) {
    ModalScript script;
    script.Then([&](gui::TForm& licence) {
      ASSERT_EQ(&licence, wizard::FormLicencjaE);
      read(licence);
      ClickAt(*wizard::FormLicencjaE->RadioButton1);
      ClickAt(*wizard::FormLicencjaE->BitBtn1);
    });
    script.Then([&](gui::TForm& shortcuts) {
      ASSERT_EQ(&shortcuts, wizard::Form3);
      read(shortcuts);
      ClickAt(*wizard::Form3->BitBtn2);
    });
    script.Start();
    ClickAt(*wizard::Form2->BtnDalej);
    EXPECT_EQ(script.Finish(), 0) << "a dialog of the installation did not come up";
  }
};

const LONG kGrouping = ROLE_SYSTEM_GROUPING, kPane = ROLE_SYSTEM_PANE,
           kGraphic = ROLE_SYSTEM_GRAPHIC, kProgress = ROLE_SYSTEM_PROGRESSBAR;

TEST_F(ScreenReaderTest, EveryControlOfTheThreeWindowsIsReadByNameAndWhatTheProgramDrawsByRole) {
  StartUp();
  const auto main = ReadWindow(*wizard::Form2);
  ExpectTable(main,
              {{"BtnDalej", {}, "Next"},
               {"BtnKoniec", {}, "Cancel"},
               {"GroupBox1", kGrouping, "Target folder:"},
               {"Button1", {}, "Browse..."},
               {"Edit1", {}, "Target folder:"},
               {"Panel1", kPane, ""},
               {"Image1", kGraphic, ""},
               {"Panel2", kPane, ""},
               {"G1", kProgress, "", "0%", true},
               {"M1", {}, nullptr},
               {"BtnOK", {}, "OK"},
               {"Image2", kGraphic, "RuvodO"}},
              *wizard::Form2);
  ExpectMemoRead(main, *wizard::Form2->M1);

  std::vector<Heard> licence, shortcuts;
  Install([&](gui::TForm& dialog) {
    (&dialog == wizard::Form3 ? shortcuts : licence) = ReadWindow(dialog);
  });
  ExpectTable(licence,
              {{"Memo1", {}, nullptr},
               {"Panel1", kPane, ""},
               {"BitBtn1", {}, "Next"},
               {"BitBtn2", {}, "Cancel"},
               {"GroupBox1", kGrouping, ""},
               {"RadioButton1", {}, "Accept"},
               {"RadioButton2", {}, "Do not accept"}},
              *wizard::FormLicencjaE);
  ExpectMemoRead(licence, *wizard::FormLicencjaE->Memo1);
  ExpectTable(shortcuts,
              {{"BitBtn1", {}, "Yes"},
               {"GroupBox1", kGrouping, "Create shortcut to program:"},
               {"CheckBox1", {}, "on desktop"},
               {"CheckBox2", {}, "in Menu Start"},
               {"BitBtn2", {}, "No"}},
              *wizard::Form3);

  const Heard gauge = Read(*wizard::Form2->G1);
  EXPECT_EQ(gauge.value, "100%");
  EXPECT_FALSE(gauge.invisible) << "shown for the run";
}

TEST_F(ScreenReaderTest, AListenerHearsEachNewPercentageOfTheGaugeDuringTheRun) {
  StartUp();
  ValueEvents heard;
  heard.gauge = static_cast<HWND>(gui::win32::testing::WindowOf(*wizard::Form2->G1));
  g_heard = &heard;
  // In context, as a screen reader's hook in the program: called inside
  // the notification, while the run holds the thread.
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, GetModuleHandleA(nullptr),
                      HearValue, GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
  ASSERT_NE(hook, nullptr);
  // Colours repaint the gauge without changing its value: no event.
  wizard::Form2->G1->SetForeColor(gui::clRed);
  Install([](gui::TForm&) {});
  UnhookWinEvent(hook);
  g_heard = nullptr;

  std::printf("G1 heard:");
  for (const std::string& v : heard.values) std::printf(" %s", v.c_str());
  std::printf("\n");
  std::fflush(stdout);
  EXPECT_EQ(heard.others, 0);
  ASSERT_GE(heard.values.size(), 2u) << "one event per file at least";
  EXPECT_EQ(heard.values.back(), "100%");
  EXPECT_NE(heard.values.front(), "0%") << "the new colour is no new value";
  // Each event tells a new percentage: rising, never the same one twice.
  for (std::size_t i = 1; i < heard.values.size(); ++i) {
    EXPECT_GT(std::atoi(heard.values[i].c_str()), std::atoi(heard.values[i - 1].c_str()))
        << heard.values[i - 1] << " then " << heard.values[i];
  }
}

}  // namespace
