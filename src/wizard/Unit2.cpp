// The main wizard window: its design, its caption and edition version taken
// at creation, the welcome text written at its first showing, "Next" (the
// licence, the target folder, the installation run and its outcome),
// "Browse..." (the folder chosen in the directory dialog) and the two
// buttons that close it.
#include "wizard/Unit2.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/PathText.h"
#include "tools/Exception.h"
#include "tools/FolderLength.h"
#include "tools/Installation.h"
#include "tools/MyTools.h"
#include "wizard/Assets.h"
#include "wizard/Design.h"
#include "wizard/GaugeAdapter.h"
#include "wizard/LicencjaE.h"
#include "wizard/SelectDirDlg.h"
#include "wizard/Unit3.h"

namespace wizard {

std::string EditionVersion = "_____";
TForm2* Form2 = nullptr;

using namespace gui;
using design::Place;
using design::SansSerif;

TForm2::TForm2(const platform::Host& host) : host_(host) {
  SetName("Form2");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(555);
  SetClientHeight(316);
  SetColor(clSkyBlue);
  SetIcon(design::Scaled(assets::WindowIcon(), assets::WindowIcon));
  CreateButtons();
  CreateTargetFolderBox();
  CreateTextArea();
  CreateBanner();
  WireEvents();
  SetActiveControl(BtnDalej);
  Form2 = this;  // last: a constructor that throws leaves no reference behind
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

// BtnDalej and BtnKoniec come first so that they lead the Tab order; BtnOK
// is made last, hidden, in BtnKoniec's place.
void TForm2::CreateButtons() {
  BtnDalej = new TBitBtn(this);
  BtnDalej->SetName("BtnDalej");
  Place(*BtnDalej, 378, 288, 75, 24);
  BtnDalej->SetFont(SansSerif(11, clBlack));
  BtnDalej->SetCaption("Next");
  BtnDalej->SetDefault(true);
  BtnDalej->SetGlyph(design::Scaled(assets::NextArrow(), assets::NextArrow));

  BtnKoniec = new TBitBtn(this);
  BtnKoniec->SetName("BtnKoniec");
  Place(*BtnKoniec, 477, 288, 75, 24);
  BtnKoniec->SetFont(SansSerif(11, clBlack));
  BtnKoniec->SetKind(bkCancel);
}

void TForm2::CreateTargetFolderBox() {
  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetName("GroupBox1");
  Place(*GroupBox1, 219, 238, 336, 44);
  GroupBox1->SetFont(SansSerif(11, clWindowText));
  GroupBox1->SetCaption("Target folder:");

  Button1 = new TButton(GroupBox1);
  Button1->SetName("Button1");
  Place(*Button1, 254, 15, 78, 25);
  Button1->SetCaption("Browse...");

  Edit1 = new TEdit(GroupBox1);
  Edit1->SetName("Edit1");
  Place(*Edit1, 7, 16, 243, 21);
  Edit1->SetReadOnly(true);
  Edit1->SetTabStop(false);
  Edit1->SetColor(clBtnFace);
  Edit1->SetFont(SansSerif(11, clWindowText));
  Edit1->SetText("c:\\Program Files\\Tovra\\VANTIRA");
}

// Panel2's lowered bevel leaves 332 x 231 inside: the gauge takes its
// bottom 22 pixels while it is shown, the memo the rest.
void TForm2::CreateTextArea() {
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Place(*Panel1, 0, 0, 1, 316);
  Panel1->SetAlign(alLeft);
  Panel1->SetBevelOuter(bvLowered);
  Panel1->SetBevelWidth(2);
  Image1 = new TImage(Panel1);
  Image1->SetName("Image1");
  Image1->SetAlign(alClient);

  Panel2 = new TPanel(this);
  Panel2->SetName("Panel2");
  Place(*Panel2, 219, 3, 334, 233);
  Panel2->SetBevelOuter(bvLowered);
  Panel2->SetBevelWidth(1);

  G1 = new TGauge(Panel2);
  G1->SetName("G1");
  G1->SetHeight(22);
  G1->SetAlign(alBottom);
  G1->SetVisible(false);
  G1->SetForeColor(clActiveCaption);
  G1->SetBackColor(clBtnFace);
  G1->SetBorderStyle(gbsNone);
  G1->SetFont(SansSerif(11, clWhite, fsBold));

  M1 = new TMemo(Panel2);
  M1->SetName("M1");
  M1->SetAlign(alClient);
  M1->SetReadOnly(true);
  M1->SetAlignment(taCenter);
  M1->SetColor(clSkyBlue);
  M1->SetFont(SansSerif(13, clBlue, fsBold));
  M1->SetWordWrap(true);
  M1->SetScrollBars(ssNone);
}

// The banner is smaller than Image2: the window's colour shows in the strip
// to its right and below it. A screen reader names it by the program
// lettered at its foot.
void TForm2::CreateBanner() {
  BtnOK = new TBitBtn(this);
  BtnOK->SetName("BtnOK");
  Place(*BtnOK, 477, 288, 75, 24);
  BtnOK->SetFont(SansSerif(11, clBlack));
  BtnOK->SetKind(bkOK);
  BtnOK->SetVisible(false);

  Image2 = new TImage(this);
  Image2->SetName("Image2");
  Place(*Image2, 1, 0, 214, 316);
  Image2->SetAlign(alLeft);
  gui::TBitmap banner = design::Picture(assets::Banner());
  banner.AddScale(150, assets::Banner150());
  banner.AddScale(200, assets::Banner200());
  Image2->SetPicture(banner);
  Image2->SetAltText("RuvodO");
}

void TForm2::WireEvents() {
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  BtnDalej->OnClick = [this](TObject* sender) { BtnDalejClick(sender); };
  BtnKoniec->OnClick = [this](TObject* sender) { BtnKoniecClick(sender); };
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  BtnOK->OnClick = [this](TObject* sender) { BtnOKClick(sender); };
}

// The caption comes first, so that a missing or empty file list leaves it
// set and EditionVersion at its initial value.
void TForm2::FormCreate(TObject*) {
  SetCaption(tools::FileNameWithoutExt(host_.system->ModuleFileName()));
  TStrings list;
  tools::StringList lines;
  tools::LoadResourceLines(host_, "file_lst", lines);
  list.Assign(std::move(lines));
  EditionVersion = list.Strings(list.Count() - 1);
}

void TForm2::FormShow(TObject*) { RG1Click(nullptr); }

// Blank-looking lines hold one blank: an empty line would collapse in the
// centred text area.
void TForm2::RG1Click(TObject*) {
  TStrings& lines = M1->Lines();
  lines.Clear();
  for (const char* line :
       {" ", " ", "This will install service software", "of security system control panel", " ",
        "Tovra VANTIRA", " ", "- RuvodO -", " "}) {
    lines.Add(line);
  }
  lines.Add("version " + EditionVersion + " Hungarian");

  GroupBox1->SetCaption("Target folder:");
  Button1->SetCaption("Browse...");
  BtnDalej->SetCaption("Next");
  BtnKoniec->SetCaption("Cancel");
  if (Form3 == nullptr) return;
  Form3->SetCaption("Shorcut");
  Form3->GroupBox1->SetCaption("Create shortcut to program:");
  Form3->CheckBox1->SetCaption("on desktop");
  Form3->CheckBox2->SetCaption("in Menu Start");
  Form3->BitBtn1->SetCaption("Yes");
  Form3->BitBtn2->SetCaption("No");
}

void TForm2::BtnKoniecClick(TObject*) { Close(); }

void TForm2::BtnOKClick(TObject*) { Close(); }

namespace {

// Puts the process's current folder back when a click ends, whether the
// dialog was confirmed, cancelled, or the folder creation after it threw.
class CurrentFolderKeeper {
 public:
  explicit CurrentFolderKeeper(platform::FileSystem& files)
      : files_(files), saved_(files.CurrentFolder()) {}
  ~CurrentFolderKeeper() { files_.SetCurrentFolder(saved_); }
  CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
  CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

 private:
  platform::FileSystem& files_;
  std::string saved_;
};

// Why a folder is refused before it is made; the sentence stands where the
// box has its blank before "Chose another one.".
constexpr const char* kPathTooLong = "The path is too long for the files to install. ";

// The field's folder when it exists, else the system drive's root, else
// "c:\" when the system folder cannot be read.
std::string BrowseStartFolder(const platform::Host& host, const std::string& field) {
  std::string start =
      host.files->DirectoryExists(field) ? field : tools::GetSystemDir(host).substr(0, 3);
  if (start.empty()) start = "c:\\";
  return start;
}

// Only an empty folder text makes the creation throw; the test after it
// then finds no folder and the flow shows its own box, so the user is not
// told twice.
void CreateTargetFolder(const platform::Host& host, const std::string& folder) {
  try {
    tools::ForceDirectories(host, folder);
  } catch (const tools::Exception&) {
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Names the programs where the system names them, else the files by name.
std::string BusyText(const platform::BusyFiles& busy) {
  if (!busy.programs.empty()) {
    return "Setup cannot replace files that are in use by: " + Joined(busy.programs) + ". \r" +
           "Close it and choose Retry.";
  }
  std::vector<std::string> names;
  for (const std::string& path : busy.files) names.push_back(platform::NamePartOf(path));
  return "Setup cannot replace files that are in use: " + Joined(names) + ". \r" +
         "Close the program that uses them and choose Retry.";
}

// Asked before the first file changes, for as long as the user retries: a
// run over a program that holds its files would stop halfway and leave an
// installation that works neither old nor new. Cancel ends the click with
// nothing changed, as a declined licence does.
bool NothingBusy(const platform::Host& host, const std::string& folder) {
  while (true) {
    const platform::BusyFiles busy = tools::FindBusyFiles(host, folder);
    if (!busy.Any()) return true;
    if (MessageDlg(BusyText(busy), mtWarning, mbRetry | mbCancel, 0) != mrRetry) return false;
  }
}

void AddLines(TStrings& lines, std::initializer_list<const char*> texts) {
  for (const char* text : texts) lines.Add(text);
}

// The run holds the thread and no event is handled until it ends, so the
// running text and the gauge are painted here and now.
void ShowRunning(TForm2& form) {
  TStrings& lines = form.M1->Lines();
  lines.Clear();
  AddLines(lines, {" ", " ", " ", " ", "Copy files to target folder..."});
  form.G1->SetVisible(true);
  form.Repaint();
}

const char* StatusLine(tools::InstallStatus status) {
  switch (status) {
    case tools::kLanguageFilesFailed: return "Errors encountered during installing language files.";
    case tools::kCopyFailed: return "Errors encountered during copying.";
    case tools::kRegistryFailed: return "Errors encountered during creating registry keys.";
    case tools::kInstallOk: break;
  }
  return nullptr;
}

// Neither outcome allows a second run; the focus goes to the one button
// left, so that Enter and Esc do what the user expects of it.
void ShowInstalled(TForm2& form) {
  TStrings& lines = form.M1->Lines();
  lines.Clear();
  AddLines(lines, {" ", " ", " ", " ", "RUVODO installed successfully."});
  Form3->ShowModal();
  form.BtnDalej->SetEnabled(false);
  form.Button1->SetEnabled(false);
  form.BtnKoniec->SetVisible(false);
  form.BtnOK->SetVisible(true);
  form.SetActiveControl(form.BtnOK);
}

void ShowFailed(TForm2& form, tools::InstallStatus status) {
  TStrings& lines = form.M1->Lines();
  if (const char* line = StatusLine(status)) lines.Add(line);
  lines.Add("Setup failed.");
  form.BtnDalej->SetEnabled(false);
  form.Button1->SetEnabled(false);
  form.BtnKoniec->SetCaption("Exit");
  form.SetActiveControl(form.BtnKoniec);
}

}  // namespace

void TForm2::Button1Click(TObject*) {
  std::string folder = BrowseStartFolder(host_, Edit1->Text());
  CurrentFolderKeeper keeper(*host_.files);
  host_.files->SetCurrentFolder(folder);
  if (SelectDirectory(host_, folder)) Edit1->SetText(folder);
}

// The folder text cannot change between the licence and the end of the
// run: nothing in between hands control back to the event loop.
void TForm2::BtnDalejClick(TObject*) {
  if (!ShowLicence()) return;
  const std::string folder = Edit1->Text();
  // Checked before any level is made, so a refused folder leaves nothing.
  if (!tools::FolderHoldsTheEdition(host_, folder)) {
    MessageDlg(
        "Unable to create folder: " + folder + ". " + kPathTooLong + "\r" + "Chose another one.",
        mtError, mbOK, 0);
    return;
  }
  if (!host_.files->DirectoryExists(folder)) CreateTargetFolder(host_, folder);
  if (!host_.files->DirectoryExists(folder)) {
    MessageDlg("Unable to create folder: " + folder + ". " + "\r" + "Chose another one.", mtError,
               mbOK, 0);
    return;
  }
  if (!NothingBusy(host_, folder)) return;
  ShowRunning(*this);
  GaugeAdapter gauge(*G1);
  const tools::InstallStatus status = tools::RunInstallation(host_, folder, gauge);
  if (status > 0) {
    ShowInstalled(*this);
  } else {
    ShowFailed(*this, status);
  }
}

}  // namespace wizard
