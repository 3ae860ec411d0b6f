// Names for screen readers on the Windows dialog: the annotation calls on the
// program's own dialog template, made in this process, with a recording service and
// with the platform's own.
#include <windows.h>
// After windows.h, whose types they use.
#include <objbase.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/accessible_names.h"
#include "resources/control_ids.h"
#include "tests/windows/dialog_resource.h"
#include "tests/windows/driven_dialog.h"

namespace tessarine::windows_test {

namespace {

// The arguments of one SetHwndPropStr call. The text is a copy, so a test can compare it after the
// caller's string has gone.
struct RecordedCall {
  HWND window;
  DWORD object;
  DWORD child;
  bool isName;
  std::wstring text;
};

// Records every SetHwndPropStr and answers with the next of its given results;
// everything else is refused.
class RecordingServices final : public IAccPropServices {
 public:
  // The answers are used in call order. With an empty list, every call succeeds.
  explicit RecordingServices(std::vector<HRESULT> answers) : answers_(std::move(answers)) {}

  std::vector<RecordedCall> calls;

  HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
    // Hands out the same object without counting a reference, in keeping with the fixed counts
    // below.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServices)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The tests keep this object on the stack, so the counts are constants and Release never deletes
  // it.
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD idObject, DWORD idChild, MSAAPROPID idProp, LPCWSTR str) override {
    calls.push_back({hwnd, idObject, idChild, IsEqualGUID(idProp, PROPID_ACC_NAME) != 0, str});
    // The call has already been added, so size() is its number counted from 1: the first call
    // reads answers_[0]. Once the answers run out, here on a fifth call after four answers, the
    // result is S_OK.
    return calls.size() <= answers_.size() ? answers_[calls.size() - 1] : S_OK;
  }

  HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return E_NOTIMPL; }

 private:
  std::vector<HRESULT> answers_;
};

struct ExpectedName {
  int id;
  const wchar_t* name;
};

// The order matters: the tests match recorded calls and results to these entries by index, so it
// must be the order in which AnnotateAccessibleNames goes through the boxes.
constexpr ExpectedName ExpectedNames[] = {
    {ID_PASSWORD, L"Password"},
    {ID_PASSCODE, L"PassCode"},
    {ID_PLAIN_TEXT, L"Text-to-Encrypt"},
    {ID_ENCRYPTED_TEXT, L"Encrypted-Text"},
};

// Wine's ntdll exports wine_get_version and the one in Windows does not, so finding the export
// tells the two apart.
bool RunningOnWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// The name a screen reader reads for the control, through the platform's proxy.
std::wstring AccessibleNameOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible)))) {
    // This text equals none of the expected names, so a comparison with it fails and shows the
    // reason in the message.
    return L"(no accessible object)";
  }
  VARIANT self;
  VariantInit(&self);
  // CHILDID_SELF in a VT_I4 variant asks for the name of the object itself, not of one of its
  // children.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring text;
  // A control without a name gives S_FALSE and a null string, which leaves the text empty. The
  // string belongs to the caller and is freed below; SysFreeString accepts null.
  if (accessible->get_accName(self, &name) == S_OK && name != nullptr) text = name;
  SysFreeString(name);
  accessible->Release();
  return text;
}

// Gives each test a fresh dialog with COM running on the test's thread. The dialog is a member, so
// it is made before SetUp and destroyed after TearDown; SetUp only checks that it is there.
class AccessibleNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which COM returns when the thread was initialised before and
    // which needs its own CoUninitialize too.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_NE(dialog_.window(), nullptr) << "no dialog from the template of " << ProgramPath();
  }
  void TearDown() override { CoUninitialize(); }

  // The program's template made into a dialog of this process.
  ProgramResources resources_;
  // Must stay declared after resources_: members are constructed in this order, and the dialog is
  // built from the template that resources_ has loaded.
  TemplateDialog dialog_{resources_};
};

TEST_F(AccessibleNames, EachBoxIsNamedOnItsClientObject) {
  RecordingServices services({});
  HRESULT results[AccessibleBoxCount] = {};
  AnnotateAccessibleNames(dialog_.window(), services, results);

  // An assertion rather than an expectation, because the loop indexes the recorded calls by the
  // number of expected names.
  ASSERT_EQ(services.calls.size(), std::size(ExpectedNames));
  for (std::size_t index = 0; index < std::size(ExpectedNames); ++index) {
    const RecordedCall& call = services.calls[index];
    SCOPED_TRACE(ExpectedNames[index].id);
    EXPECT_EQ(call.window, GetDlgItem(dialog_.window(), ExpectedNames[index].id));
    EXPECT_EQ(call.object, static_cast<DWORD>(OBJID_CLIENT));
    EXPECT_EQ(call.child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_TRUE(call.isName);
    EXPECT_EQ(call.text, ExpectedNames[index].name);
    EXPECT_EQ(results[index], S_OK);
  }
}

TEST_F(AccessibleNames, AFailedCallLeavesTheOtherBoxesNamedAndIsReported) {
  // The second and fourth calls fail. Four recorded calls show that the failure in second place
  // did not end the run, and the results must hold each answer at its own box's index.
  RecordingServices services({S_OK, E_OUTOFMEMORY, S_OK, E_ACCESSDENIED});
  HRESULT results[AccessibleBoxCount] = {};
  AnnotateAccessibleNames(dialog_.window(), services, results);
  EXPECT_EQ(services.calls.size(), std::size(ExpectedNames));
  const HRESULT expected[] = {S_OK, E_OUTOFMEMORY, S_OK, E_ACCESSDENIED};
  for (std::size_t index = 0; index < std::size(expected); ++index) EXPECT_EQ(results[index], expected[index]);
}

// The platform's own annotation service takes every call. Wine's oleacc has the
// service but leaves SetHwndPropStr unimplemented, and answers so; on Windows each
// call must succeed and the name must then be what a screen reader reads.
TEST_F(AccessibleNames, ThePlatformsServiceTakesTheCallsForTheFourBoxes) {
  IAccPropServices* services = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                             reinterpret_cast<void**>(&services)),
            S_OK);
  HRESULT results[AccessibleBoxCount] = {};
  AnnotateAccessibleNames(dialog_.window(), *services, results);
  const bool wine = RunningOnWine();
  for (std::size_t index = 0; index < std::size(ExpectedNames); ++index) {
    SCOPED_TRACE(ExpectedNames[index].id);
    // Only E_NOTIMPL is excused, and only on Wine. Any other error there still fails the test, and
    // a call that succeeds on Wine has its name checked as on Windows.
    if (wine && results[index] == E_NOTIMPL) continue;
    EXPECT_EQ(results[index], S_OK) << std::hex << results[index];
    EXPECT_EQ(AccessibleNameOf(GetDlgItem(dialog_.window(), ExpectedNames[index].id)), ExpectedNames[index].name);
  }
  // Takes the annotations off again while the boxes still exist, since the dialog is destroyed
  // only after the test body. ClearHwndProps takes an array of properties, here an array of one.
  MSAAPROPID name = PROPID_ACC_NAME;
  for (const ExpectedName& box : ExpectedNames) {
    services->ClearHwndProps(GetDlgItem(dialog_.window(), box.id), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             &name, 1);
  }
  services->Release();
}

// The program's own start of the names and their clearing, twice over, as the dialog
// opens and goes; the buttons keep their texts as names.
TEST_F(AccessibleNames, GivingAndClearingTheNamesLeavesTheDialogAsItWas) {
  // The second round shows that names can be given again after they were cleared.
  for (int round = 0; round < 2; ++round) {
    GiveAccessibleNames(dialog_.window());
    ClearAccessibleNames(dialog_.window());
  }
  char text[16] = {};
  GetDlgItemTextA(dialog_.window(), ID_ENCRYPT_BUTTON, text, sizeof(text));
  EXPECT_STREQ(text, "Encrypt");
  // The buttons have no entry in ExpectedNames, so their accessible names have to come from their
  // window texts.
  EXPECT_EQ(AccessibleNameOf(GetDlgItem(dialog_.window(), ID_ENCRYPT_BUTTON)), L"Encrypt");
  EXPECT_EQ(AccessibleNameOf(GetDlgItem(dialog_.window(), ID_DECRYPT_BUTTON)), L"Decrypt");
}

}  // namespace

}  // namespace tessarine::windows_test
