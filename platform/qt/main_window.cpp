#include "platform/qt/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/input_checks.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/clipboard_guard.h"
#include "platform/qt/command_keys.h"
#include "platform/qt/credential_box.h"
#include "platform/qt/credential_tools.h"
#include "platform/qt/sample_warning.h"
#include "platform/qt/undoable_text.h"
#include "platform/qt/window_layout.h"

namespace tessarine {

namespace {

bool HasFlag(const DialogControlTemplate& control, std::uint32_t flag) { return (control.flags & flag) == flag; }

// The one line on how to work the window from the keyboard.
constexpr char KeysHintText[] =
    "Ctrl+Enter in a box runs its command; Alt+E encrypts and Alt+D decrypts from anywhere.";

// The start-up's warning of a refused lock, as a sentence of the window.
QString SecretMemoryNotice() {
  QString notice = QString::fromLatin1(SecretMemorySwapWarning);
  const QLatin1String prefix("warning: ");
  if (notice.startsWith(prefix)) notice.remove(0, prefix.size());
  notice[0] = notice[0].toUpper();
  return notice + u'.';
}

}  // namespace

void EventLoopCloser::EndDialog(int result) {
  ended_ = true;
  loop_.exit(result);
}

const char* ControlObjectName(int controlId) {
  for (const DialogControlTemplate& control : DialogControls) {
    if (control.id == controlId) {
      return control.objectName;
    }
  }
  return "";
}

MainWindow::MainWindow(QEventLoop& loop, SecretMemoryState secretMemory) : QWidget(nullptr), closer_(loop) {
  InstallAccessibleInterfaces();
  setObjectName(QString::fromLatin1(MainDialogObjectName));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromLatin1(MainDialogTemplate.caption));
  setWindowIcon(MakeAppIcon());

  auto* commandKeys = new CommandKeyFilter(this, [this](int buttonId) {
    SendDialogEvent({DialogEventKind::Command, buttonId});
  });
  QWidget* previousTabStop = nullptr;
  QWidget* firstTabStop = nullptr;
  for (const DialogControlTemplate& control : DialogControls) {
    QWidget* widget = CreateControl(control);
    widget->setObjectName(QString::fromLatin1(control.objectName));
    commandKeys->Watch(widget, control.id);
    dialog_.AddControl(control.id, widget);
    dialog_.ReplaceText(control.id, control.text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // Its first letter is its access key: Alt+E, Alt+D.
      button->setText(QLatin1Char('&') + button->text());
    }
    if (HasFlag(control, DialogControlInTabOrder)) {
      widget->setFocusPolicy(Qt::StrongFocus);
      if (previousTabStop != nullptr) {
        setTabOrder(previousTabStop, widget);
      } else {
        firstTabStop = widget;
      }
      previousTabStop = widget;
    } else {
      widget->setFocusPolicy(Qt::NoFocus);
    }
  }
  NameControlsForAssistiveTechnology(dialog_);
  sampleWarning_ = MakeSampleWarning(this);
  messageArea_ = new MessageArea(this);
  dialog_.SetMessageArea(messageArea_);
  plainTextCount_ = new QLabel(this);
  plainTextCount_->setObjectName(QString::fromLatin1(PlainTextCountObjectName));
  plainTextCount_->setTextFormat(Qt::PlainText);
  plainTextCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // As wide as a count of seven digits, so that the row does not move as it grows.
  plainTextCount_->setMinimumWidth(plainTextCount_->fontMetrics().horizontalAdvance(TextCountText(8888888)));
  passwordCount_ = new CredentialCountLine(this, ID_PASSWORD);
  passCodeCount_ = new CredentialCountLine(this, ID_PASSCODE);
  auto* keysHint = new QLabel(QString::fromLatin1(KeysHintText), this);
  keysHint->setObjectName(QStringLiteral("keysHint"));
  keysHint->setTextFormat(Qt::PlainText);
  keysHint->setWordWrap(true);
  credentialTools_ = new CredentialTools(this, dialog_);
  const WindowLines lines = {sampleWarning_,
                             messageArea_,
                             plainTextCount_,
                             passwordCount_,
                             passCodeCount_,
                             keysHint,
                             credentialTools_->StrengthLine(),
                             credentialTools_->SuggestButton(),
                             credentialTools_->ShowToggle(ID_PASSWORD),
                             credentialTools_->ShowToggle(ID_PASSCODE)};
  LayOutMainWindow(this, dialog_, lines);
  FollowPaletteInBoxBorders(dialog_, palette());
  for (const int box : {ID_PASSWORD, ID_PASSCODE}) {
    static_cast<CredentialBox*>(dialog_.Control(box))->SetOnEdited([this, box] { BoxEdited(box); });
  }
  for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
    connect(static_cast<QPlainTextEdit*>(dialog_.Control(box)), &QPlainTextEdit::textChanged, this,
            [this, box] { BoxEdited(box); });
  }
  for (const int box : {ID_PASSWORD, ID_PASSCODE, ID_PLAIN_TEXT}) {
    BoxEdited(box);
  }
  resize(DefaultWindowSize(this, dialog_, lines));
  if (secretMemory == SecretMemoryState::MayReachSwap) {
    messageArea_->ShowNotice(SecretMemoryNotice());
  }

  // Opened answered true: the first tab stop, the Password box, gets the focus, with
  // the sample selected, so that typing replaces it.
  if (SendDialogEvent({DialogEventKind::Opened, 0}) && firstTabStop != nullptr) {
    firstTabStop->setFocus(Qt::OtherFocusReason);
    if (auto* box = dynamic_cast<CredentialBox*>(firstTabStop)) {
      box->SelectAll();
    }
  }
}

QWidget* MainWindow::CreateControl(const DialogControlTemplate& control) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case DialogControlKind::MultiLine: {
      // Copies of the opened or typed text are the secret ones.
      auto* box = control.id == ID_PLAIN_TEXT ? new GuardedTextBox(this) : new QPlainTextEdit(this);
      box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      box->setVerticalScrollBarPolicy(HasFlag(control, DialogControlVerticalScrollBar) ? Qt::ScrollBarAlwaysOn
                                                                                        : Qt::ScrollBarAlwaysOff);
      // Enter makes a new line; Tab moves on to the next box.
      box->setTabChangesFocus(true);
      widget = box;
      break;
    }
    case DialogControlKind::Masked:
      // The masked boxes are the Password and PassCode boxes.
      widget = new CredentialBox(this, control.id == ID_PASSCODE ? static_cast<int>(PassCodeLength)
                                                                 : static_cast<int>(PasswordMaximum));
      break;
    case DialogControlKind::SingleLine:
      widget = new QLineEdit(this);
      break;
    case DialogControlKind::Button: {
      auto* button = new CommandButton(this);
      button->setAutoDefault(false);
      button->setDefault(false);
      const int command = control.id;
      connect(button, &QPushButton::clicked, this, [this, command] {
        // The command runs to completion here, before the window repaints.
        SendDialogEvent({DialogEventKind::Command, command});
      });
      widget = button;
      break;
    }
    case DialogControlKind::Label: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      const bool centred = HasFlag(control, DialogControlTextCentredVertically);
      label->setAlignment(Qt::AlignLeft | (centred ? Qt::AlignVCenter : Qt::AlignTop));
      widget = label;
      break;
    }
  }
  return widget;
}

void MainWindow::UpdateSampleWarning() {
  const bool sample = HoldsSampleCredentials(dialog_);
  if (sampleShown_ == sample) {
    return;
  }
  sampleShown_ = sample;
  sampleWarning_->setVisible(sample);
  // The focus lands in the Password box as the window opens: a screen reader reads
  // its description with its name.
  dialog_.Control(ID_PASSWORD)->setAccessibleDescription(sample ? sampleWarning_->text() : QString());
}

void MainWindow::BoxEdited(int controlId) {
  // A command's result is no edit of the user's: its message, if it had one, stays.
  if (!commandRunning_) {
    messageArea_->ClearAfterEdit();
  }
  switch (controlId) {
    case ID_PLAIN_TEXT:
      plainTextCount_->setText(TextCountText(dialog_.TextLength(ID_PLAIN_TEXT)));
      break;
    case ID_PASSWORD:
      passwordCount_->SetCount(CredentialCount(dialog_, ID_PASSWORD));
      credentialTools_->UpdateStrength();
      UpdateSampleWarning();
      break;
    case ID_PASSCODE:
      passCodeCount_->SetCount(CredentialCount(dialog_, ID_PASSCODE));
      UpdateSampleWarning();
      break;
    default:
      break;
  }
}

bool MainWindow::SendDialogEvent(const DialogEvent& event) {
  const bool command = event.kind == DialogEventKind::Command &&
                       (event.controlId == ID_ENCRYPT_BUTTON || event.controlId == ID_DECRYPT_BUTTON);
  if (!command) {
    return MainDialogDispatch(dialog_, closer_, event);
  }
  messageArea_->ClearForCommand();
  commandRunning_ = true;
  const bool result = MainDialogDispatch(dialog_, closer_, event);
  commandRunning_ = false;
  return result;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  SendDialogEvent({DialogEventKind::CloseAsked, 0});
  if (closer_.Ended()) {
    LetGoOfSecrets();
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SendDialogEvent({DialogEventKind::Resized, 0});
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc, where the boxes leave them alone, neither run a command nor close
  // the window: the dialog has no default button and no cancel. They stop here rather
  // than reach the default handling of a top-level widget.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      break;
    default:
      QWidget::keyPressEvent(event);
      break;
  }
}

MainWindow::~MainWindow() {
  LetGoOfSecrets();
  // The boxes outlive the window's members: they call back into it no more.
  for (const int box : {ID_PASSWORD, ID_PASSCODE}) {
    static_cast<CredentialBox*>(dialog_.Control(box))->SetOnEdited({});
  }
  for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
    disconnect(dialog_.Control(box), nullptr, this, nullptr);
  }
}

void MainWindow::LetGoOfSecrets() {
  for (const int box : {ID_PASSWORD, ID_PASSCODE}) {
    if (auto* credential = dynamic_cast<CredentialBox*>(dialog_.Control(box))) {
      credential->Clear();
    }
  }
  for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
    if (auto* text = qobject_cast<QPlainTextEdit*>(dialog_.Control(box))) {
      ClearBoxAndHistory(text);
    }
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    FollowPaletteInBoxBorders(dialog_, palette());
  }
}

int RunMainWindow() {
  QEventLoop loop;
  MainWindow window(loop);
  window.show();
  window.activateWindow();
  return loop.exec();
}

}  // namespace tessarine
