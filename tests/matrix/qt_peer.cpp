// The Linux window's side of the cross-front-end matrix: the real window on the
// offscreen platform, its boxes filled as a paste fills them and its buttons clicked.
//   tessarine-matrix-qt JOBS
// Each line of JOBS is "seal|open INPUT OUTPUT PASSWORD_FILE PASSCODE_FILE". The
// files hold UTF-8; the credentials are their first lines. OUTPUT receives the
// result box as UTF-8 with CR LF line breaks. Exits 0 when every job ran.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/start_core.h"
#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "resources/control_ids.h"
#include "tests/support/file_bytes.h"

namespace {

using tessarine::ControlObjectName;
using tessarine::test::ReadFileBytes;
using tessarine::test::WriteFileBytes;

bool FirstLine(const std::string& path, QString& line) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  bytes = bytes.substr(0, bytes.find('\n'));
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = QString::fromUtf8(bytes);
  return true;
}

// What a box shows for text with CR LF lines: one paragraph per line.
QString BoxValue(const std::string& utf8) { return QString::fromUtf8(utf8).replace(QStringLiteral("\r\n"), "\n"); }

// The box's characters as UTF-8, each paragraph break written as CR LF.
std::string BoxBytes(const QPlainTextEdit* box) {
  QString text = box->document()->toRawText();
  text.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
  return text.toUtf8().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessarine-matrix-qt JOBS\n");
    return 2;
  }
  std::string jobs;
  if (!ReadFileBytes(argv[1], jobs)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  tessarine::StartCore();
  QEventLoop loop;
  tessarine::MainWindow window(loop);
  window.show();
  auto* password = window.findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSWORD));
  auto* passCode = window.findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSCODE));
  auto* plain = window.findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
  auto* encrypted = window.findChild<QPlainTextEdit*>(ControlObjectName(ID_ENCRYPTED_TEXT));
  auto* encrypt = window.findChild<QPushButton*>(ControlObjectName(ID_ENCRYPT_BUTTON));
  auto* decrypt = window.findChild<QPushButton*>(ControlObjectName(ID_DECRYPT_BUTTON));
  if (!password || !passCode || !plain || !encrypted || !encrypt || !decrypt) {
    std::fprintf(stderr, "the window lacks a control\n");
    return 1;
  }

  std::istringstream lines(jobs);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string command, input, output, passwordFile, passCodeFile;
    fields >> command >> input >> output >> passwordFile >> passCodeFile;
    std::string text;
    QString passwordText, passCodeText;
    if ((command != "seal" && command != "open") || !ReadFileBytes(input, text) ||
        !FirstLine(passwordFile, passwordText) || !FirstLine(passCodeFile, passCodeText)) {
      std::fprintf(stderr, "cannot run the job: %s\n", line.c_str());
      return 2;
    }
    const bool seal = command == "seal";
    password->Replace(passwordText);
    passCode->Replace(passCodeText);
    (seal ? plain : encrypted)->setPlainText(BoxValue(text));
    // A command that fails leaves its result box as it was: an empty one tells.
    (seal ? encrypted : plain)->clear();
    (seal ? encrypt : decrypt)->click();
    if (!WriteFileBytes(output, BoxBytes(seal ? encrypted : plain))) {
      std::fprintf(stderr, "cannot write %s\n", output.c_str());
      return 2;
    }
  }
  return 0;
}
