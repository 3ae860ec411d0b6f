// What the window's memory holds of the credentials and the text, searched for in
// the whole of the process's own readable memory (/proc/self/mem), as a program that
// reads a swap file or a hibernation image would find it. The credentials are typed
// a key at a time, sealed and opened with, shown and drawn, then deleted from their
// boxes as a user deletes them: before the deletion the search finds them in their
// boxes (so it finds what is there), after it no form of either is anywhere: not
// UTF-16, not UTF-8, not the Windows-1252 bytes the commands seal. Of the text, Qt
// keeps its own UTF-16 copies (docs/security.md); every UTF-8 copy, which only
// Tessarine's reading and writing of the box make, is gone once the commands have run.
//
// The test holds no copy of what it searches for: each character is worked out from
// its position when it is typed and again when it is compared.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

// The secrets, one character at a time, each from a range of its own so that none
// is part of another: Latin-1 letters and signs for the credentials, which the
// commands seal as one Windows-1252 byte each (UTF-8 and UTF-16 take two), and
// Latin Extended-A for the text.
struct Secret {
  const char* what;
  int length;
  int seed;
  int base;
  int range;
  int step;  // apart, so that no table of successive characters holds them
};
constexpr Secret Password = {"the Password", 14, 7, 0xC0, 0x3F, 13};
constexpr Secret PassCode = {"the PassCode", 4, 5, 0xA1, 0x0C, 5};
constexpr Secret Text = {"the text", 24, 41, 0x100, 0x7F, 11};

char16_t CharacterOf(const Secret& secret, int index) {
  return static_cast<char16_t>(secret.base + (secret.seed + index * secret.step) % secret.range);
}

enum class Form { Utf16, Utf8, Windows1252 };

int ByteLength(const Secret& secret, Form form) {
  return form == Form::Windows1252 ? secret.length : 2 * secret.length;
}

std::uint8_t ByteOf(const Secret& secret, Form form, int index) {
  switch (form) {
    case Form::Utf16: {
      const char16_t character = CharacterOf(secret, index / 2);
      return static_cast<std::uint8_t>(index % 2 == 0 ? character & 0xFF : character >> 8);
    }
    case Form::Utf8: {
      const char16_t character = CharacterOf(secret, index / 2);
      return static_cast<std::uint8_t>(index % 2 == 0 ? 0xC0 | (character >> 6) : 0x80 | (character & 0x3F));
    }
    case Form::Windows1252:
      return static_cast<std::uint8_t>(CharacterOf(secret, index));
  }
  return 0;
}

// Every place in the process's readable memory where that form of the secret
// stands, as "address in mapping"; the search's own buffer is left out.
QStringList Find(const Secret& secret, Form form) {
  constexpr std::size_t Chunk = 1 << 20;
  QStringList found;
  const int length = ByteLength(secret, form);
  const std::uint8_t first = ByteOf(secret, form, 0);
  void* mapped = mmap(nullptr, Chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return {QStringLiteral("no room to search")};
  auto* buffer = static_cast<std::uint8_t*>(mapped);
  const int memory = open("/proc/self/mem", O_RDONLY);
  FILE* maps = std::fopen("/proc/self/maps", "r");
  char line[4096];
  while (memory >= 0 && maps != nullptr && std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0;
    unsigned long end = 0;
    char permissions[8] = {};
    if (std::sscanf(line, "%lx-%lx %7s", &start, &end, permissions) != 3 || permissions[0] != 'r') continue;
    if (start == reinterpret_cast<unsigned long>(buffer)) continue;
    // A sanitizer's shadow memory, terabytes reserved: nothing of the window's lives
    // in a mapping of a gigabyte or more.
    if (end - start >= (1ul << 30)) continue;
    // Chunks that overlap by the secret's length, so that none is missed at a seam.
    for (unsigned long at = start; at < end; at += Chunk - static_cast<unsigned long>(length)) {
      const std::size_t want = std::min<unsigned long>(Chunk, end - at);
      const ssize_t got = pread(memory, buffer, want, static_cast<off_t>(at));
      if (got <= 0) break;
      for (ssize_t i = 0; i + length <= got; ++i) {
        if (buffer[i] != first) continue;
        int j = 1;
        while (j < length && buffer[i + j] == ByteOf(secret, form, j)) ++j;
        if (j == length) {
          QString mapping = QString::fromLatin1(line).trimmed();
          found << QStringLiteral("0x%1 in %2").arg(at + static_cast<unsigned long>(i), 0, 16).arg(mapping);
        }
      }
      if (static_cast<std::size_t>(got) < want || at + want >= end) break;
    }
  }
  if (maps != nullptr) std::fclose(maps);
  if (memory >= 0) close(memory);
  std::memset(buffer, 0, Chunk);
  munmap(mapped, Chunk);
  return found;
}

void Type(QWidget* box, const Secret& secret) {
  for (int i = 0; i < secret.length; ++i) {
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(QChar(CharacterOf(secret, i))), Qt::NoModifier);
  }
}

}  // namespace

class MemoryScanTest : public QObject {
  Q_OBJECT

 private slots:
  void noCredentialRemainsAfterItsBoxIsCleared() {
    QEventLoop loop;
    auto window = std::make_unique<MainWindow>(loop);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* password = window->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSWORD));
    auto* passCode = window->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSCODE));
    auto* plain = window->findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
    QVERIFY(password && passCode && plain);

    // Typed over the selected sample, then the PassCode's, then the text.
    Type(password, Password);
    QTest::keyClick(password, Qt::Key_Tab);
    Type(passCode, PassCode);
    plain->setFocus();
    Type(plain, Text);
    // Sealed, the text deleted, opened again: both commands read the credentials.
    QTest::keyClick(plain, Qt::Key_E, Qt::AltModifier);
    plain->selectAll();
    QTest::keyClick(plain, Qt::Key_Delete);
    QTest::keyClick(plain, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(plain->document()->characterCount() - 1, Text.length);
    QCOMPARE(window->Dialog().TextLength(ID_PASSWORD), static_cast<std::uint32_t>(2 * Password.length));

    // Each shown and drawn, to be read out: the paint reads the box where it lies.
    const std::pair<const char*, tessarine::CredentialBox*> toggles[] = {{"showPassword", password},
                                                                        {"showPassCode", passCode}};
    for (const auto& [toggle, box] : toggles) {
      auto* button = window->findChild<QPushButton*>(QLatin1String(toggle));
      QVERIFY(button != nullptr);
      button->click();
      QVERIFY(box->IsShown());
      box->repaint();
    }

    // They are in their boxes, where the search finds them.
    QCOMPARE(Find(Password, Form::Utf16).size(), 1);
    QCOMPARE(Find(PassCode, Form::Utf16).size(), 1);
    // Every UTF-8 copy of the text that reading and writing the boxes made is gone.
    QCOMPARE(Find(Text, Form::Utf8), QStringList());

    for (tessarine::CredentialBox* box : {password, passCode}) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_Backspace);
      QCOMPARE(box->Length(), std::size_t{0});
    }
    for (const Secret* secret : {&Password, &PassCode}) {
      for (const Form form : {Form::Utf16, Form::Utf8, Form::Windows1252}) {
        const QStringList found = Find(*secret, form);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 (form %2) at %3")
                                                 .arg(QLatin1String(secret->what))
                                                 .arg(static_cast<int>(form))
                                                 .arg(found.join(QStringLiteral("; ")))));
      }
    }
  }
};

QTEST_MAIN(MemoryScanTest)
#include "memory_scan_test.moc"
