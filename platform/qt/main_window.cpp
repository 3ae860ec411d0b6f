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
#include "platform/qt/window_layout.h"

namespace tessarine {

namespace {

bool HasStyle(const DialogControlTemplate& control, std::uint32_t style) { return (control.style & style) == style; }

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

MainWindow::MainWindow(QEventLoop& loop) : QWidget(nullptr), closer_(loop) {
  InstallAccessibleInterfaces();
  setObjectName(QString::fromLatin1(MainDialogObjectName));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromLatin1(MainDialogTemplate.caption));
  setWindowIcon(MakeAppIcon());

  auto* commandKeys = new CommandKeyFilter(this, [this](int buttonId) {
    SendDialogMessage(DialogMessageCommand, static_cast<std::uintptr_t>(buttonId));
  });
  QWidget* previousTabStop = nullptr;
  QWidget* firstTabStop = nullptr;
  for (const DialogControlTemplate& control : DialogControls) {
    QWidget* widget = CreateControl(control);
    widget->setObjectName(QString::fromLatin1(control.objectName));
    commandKeys->Watch(widget, control.id);
    dialog_.AddControl(control.id, widget);
    dialog_.ReplaceText(control.id, control.text);
    if (HasStyle(control, WS_TABSTOP)) {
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
  LayOutMainWindow(this, dialog_, sampleWarning_);
  new CredentialTools(this, dialog_, sampleWarning_);
  for (const int box : {ID_PASSWORD, ID_PASSCODE}) {
    connect(static_cast<QLineEdit*>(dialog_.Control(box)), &QLineEdit::textChanged, this,
            [this] { UpdateSampleWarning(); });
  }
  UpdateSampleWarning();
  resize(DefaultWindowSize(this, dialog_));

  // WM_INITDIALOG answered TRUE: the first tab stop, the Password box, gets the focus.
  if (SendDialogMessage(DialogMessageInitDialog, 0) && firstTabStop != nullptr) {
    firstTabStop->setFocus(Qt::OtherFocusReason);
  }
}

QWidget* MainWindow::CreateControl(const DialogControlTemplate& control) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case DialogControlKind::Edit:
      if (HasStyle(control, ES_MULTILINE)) {
        // Copies of the opened or typed text are the secret ones.
        auto* box = control.id == ID_PLAIN_TEXT ? new GuardedTextBox(this) : new QPlainTextEdit(this);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(HasStyle(control, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
        // Enter makes a new line (ES_WANTRETURN); Tab moves on to the next box.
        box->setTabChangesFocus(true);
        widget = box;
      } else {
        // The single-line boxes are the Password and PassCode boxes (ES_PASSWORD).
        widget = new CredentialBox(this, control.id == ID_PASSCODE ? static_cast<int>(PassCodeLength)
                                                                   : static_cast<int>(PasswordMaximum));
      }
      break;
    case DialogControlKind::Button: {
      auto* button = new QPushButton(this);
      button->setAutoDefault(false);
      button->setDefault(false);
      const std::uintptr_t command = static_cast<std::uintptr_t>(control.id);
      connect(button, &QPushButton::clicked, this, [this, command] {
        // The command runs to completion here, before the window repaints.
        SendDialogMessage(DialogMessageCommand, command);
      });
      widget = button;
      break;
    }
    case DialogControlKind::Static: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | (HasStyle(control, SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
      widget = label;
      break;
    }
  }
  return widget;
}

void MainWindow::UpdateSampleWarning() {
  const bool sample = HoldsSampleCredentials(dialog_);
  sampleWarning_->setVisible(sample);
  // The focus lands in the Password box as the window opens: a screen reader reads
  // its description with its name.
  dialog_.Control(ID_PASSWORD)->setAccessibleDescription(sample ? sampleWarning_->text() : QString());
}

bool MainWindow::SendDialogMessage(std::uint32_t message, std::uintptr_t wParam) {
  return MainDialogDispatch(dialog_, closer_, message, wParam);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  SendDialogMessage(DialogMessageClose, 0);
  if (closer_.Ended()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SendDialogMessage(DialogMessageSize, 0);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Keys the boxes leave alone reach the dialog as the dialog manager sends them:
  // Enter as IDOK, Esc as IDCANCEL, both ignored by the dispatch.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SendDialogMessage(DialogMessageCommand, DialogCommandOk);
      event->accept();
      break;
    case Qt::Key_Escape:
      SendDialogMessage(DialogMessageCommand, DialogCommandCancel);
      event->accept();
      break;
    default:
      QWidget::keyPressEvent(event);
      break;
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
