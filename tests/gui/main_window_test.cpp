// The Linux window as the user meets it: its controls and their places, the keys,
// resizing, closing, and both commands run through the buttons.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <map>
#include <utility>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "tests/gui/layout_checks.h"
#include "tests/gui/typing.h"
#include "tests/support/conversations.h"
#include "tests/support/damaged_pastes.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

constexpr QChar ParagraphBreak(0x2029);
const QString RuleLine = QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");
const QString NameLine = QStringLiteral("Tessarine 00 - 2000");
constexpr int TemplateOrder[] = {ID_PASSWORD,       ID_PASSCODE,       ID_PLAIN_TEXT,     ID_ENCRYPTED_TEXT,
                                 ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON, ID_PASSWORD_LABEL, ID_PASSCODE_LABEL};

// Every text the window shows, by control, as the user sees it.
std::map<int, QString> Snapshot(MainWindow& window) {
  std::map<int, QString> texts;
  for (const int id : TemplateOrder) {
    QWidget* control = window.findChild<QWidget*>(ControlObjectName(id));
    if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
      texts[id] = box->document()->toRawText();
    } else if (auto* line = dynamic_cast<tessarine::CredentialBox*>(control)) {
      texts[id] = line->Characters().toString();
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      texts[id] = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
      texts[id] = label->text();
    }
  }
  return texts;
}

std::map<int, QRect> Geometries(MainWindow& window) {
  std::map<int, QRect> geometries;
  for (const int id : TemplateOrder) {
    geometries[id] = window.findChild<QWidget*>(ControlObjectName(id))->geometry();
  }
  return geometries;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = new MainWindow(loop_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    password_ = Find<tessarine::CredentialBox>(ID_PASSWORD);
    passCode_ = Find<tessarine::CredentialBox>(ID_PASSCODE);
    plain_ = Find<QPlainTextEdit>(ID_PLAIN_TEXT);
    encrypted_ = Find<QPlainTextEdit>(ID_ENCRYPTED_TEXT);
    encrypt_ = Find<QPushButton>(ID_ENCRYPT_BUTTON);
    decrypt_ = Find<QPushButton>(ID_DECRYPT_BUTTON);
    QVERIFY(password_ && passCode_ && plain_ && encrypted_ && encrypt_ && decrypt_);
  }
  void cleanup() { delete window_; }

  void isAPlainCaptionedTopLevelWindow() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessarine 00"));
    const QList<QSize> iconSizes = window_->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    QVERIFY(window_->isWindow());
    QVERIFY(qobject_cast<QDialog*>(window_) == nullptr);
    QVERIFY(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    for (QPushButton* button : {encrypt_, decrypt_}) {
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
    // The template's texts, each with its access key.
    QCOMPARE(encrypt_->text(), QStringLiteral("&Encrypt"));
    QCOMPARE(decrypt_->text(), QStringLiteral("&Decrypt"));
    QCOMPARE(Find<QLabel>(ID_PASSWORD_LABEL)->text(), QStringLiteral("Password:"));
    QCOMPARE(Find<QLabel>(ID_PASSCODE_LABEL)->text(), QStringLiteral("PassCode:"));
  }

  void controlsAreInTemplateOrder() {
    QList<int> order;
    for (QObject* child : window_->children()) {
      for (const int id : TemplateOrder) {
        if (child->objectName() == QLatin1String(ControlObjectName(id))) {
          order.append(id);
        }
      }
    }
    QCOMPARE(order, QList<int>(std::begin(TemplateOrder), std::end(TemplateOrder)));
  }

  void largeBoxesWrapAndScrollVertically() {
    for (QPlainTextEdit* box : {plain_, encrypted_}) {
      QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
  }

  // Labels and buttons speak the desktop's font; the armored block is in its
  // fixed-pitch font, where the look-alike characters of the alphabet differ.
  void fontsAreTheDesktopsOwn() {
    for (const int id : {ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON, ID_PASSWORD_LABEL, ID_PASSCODE_LABEL, ID_PLAIN_TEXT}) {
      QWidget* control = Find<QWidget>(id);
      QCOMPARE(control->font(), QApplication::font(control));
    }
    const QFont fixed = encrypted_->font();
    QCOMPARE(QFontInfo(fixed).family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
    // Every character a block is made of takes the same width, so its lines align.
    const QFontMetrics metrics(fixed);
    const QString blockCharacters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/-. ");
    for (const QChar character : blockCharacters) {
      QVERIFY2(metrics.horizontalAdvance(character) == metrics.horizontalAdvance(QLatin1Char('M')),
               qPrintable(QStringLiteral("'%1' in %2").arg(character).arg(QFontInfo(fixed).family())));
    }
    for (const QString& lookAlikes : {QStringLiteral("Il1|"), QStringLiteral("O0Q")}) {
      QList<QImage> glyphs;
      for (const QChar character : lookAlikes) {
        glyphs << Glyph(fixed, character);
      }
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        for (qsizetype j = i + 1; j < glyphs.size(); ++j) {
          QVERIFY2(glyphs[i] != glyphs[j], qPrintable(QStringLiteral("%1 looks like %2").arg(lookAlikes[i], lookAlikes[j])));
        }
      }
    }
  }

  void theLargeBoxesHaveVisibleLabelsAboveThem_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("Text-to-Encrypt") << QStringLiteral("plainTextLabel") << ID_PLAIN_TEXT << QStringLiteral("Text-to-Encrypt");
    QTest::newRow("Encrypted-Text") << QStringLiteral("encryptedTextLabel") << ID_ENCRYPTED_TEXT
                                    << QStringLiteral("Encrypted-Text");
  }

  void theLargeBoxesHaveVisibleLabelsAboveThem() {
    QFETCH(QString, label);
    QFETCH(int, box);
    QFETCH(QString, text);
    auto* shown = window_->findChild<QLabel*>(label);
    QWidget* boxWidget = Find<QWidget>(box);
    QVERIFY(shown != nullptr);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), text);
    QCOMPARE(shown->buddy(), boxWidget);
    QVERIFY(shown->geometry().bottom() < boxWidget->geometry().top());
    QCOMPARE(shown->geometry().left(), boxWidget->geometry().left());
    // Nothing stands between the label and its box.
    QCOMPARE(window_->childAt(shown->geometry().center().x(), (shown->geometry().bottom() + boxWidget->y()) / 2),
             nullptr);
  }

  // At its default size the window shows a block's lines whole, each on one line.
  void theDefaultSizeShowsEveryLineOfABlockWhole() {
    plain_->setPlainText(QString(300, QLatin1Char('w')));
    QTest::mouseClick(encrypt_, Qt::LeftButton);
    QTextDocument* block = encrypted_->document();
    QVERIFY(block->blockCount() > 6);
    for (QTextBlock line = block->begin(); line.isValid(); line = line.next()) {
      QVERIFY2(line.layout()->lineCount() <= 1, qPrintable(line.text()));
    }
    QCOMPARE(tessarine::test::LayoutFaults(*window_), QString());
  }

  // The window grows and shrinks as a desktop window does: the large boxes take what
  // it gains, every other control keeps its size, and at its smallest every control
  // still shows whole.
  void resizingGivesTheRoomToTheLargeBoxes() {
    const std::map<int, QRect> before = Geometries(*window_);
    const QSize original = window_->size();
    window_->resize(original.width() + 300, original.height() + 200);
    QTRY_COMPARE(window_->size(), QSize(original.width() + 300, original.height() + 200));
    const std::map<int, QRect> grown = Geometries(*window_);
    for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
      QCOMPARE(grown.at(box).width(), before.at(box).width() + 300);
      QVERIFY(grown.at(box).height() > before.at(box).height());
    }
    QCOMPARE(grown.at(ID_PLAIN_TEXT).height() + grown.at(ID_ENCRYPTED_TEXT).height(),
             before.at(ID_PLAIN_TEXT).height() + before.at(ID_ENCRYPTED_TEXT).height() + 200);
    for (const int id : {ID_PASSWORD, ID_PASSCODE, ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON}) {
      QCOMPARE(grown.at(id).size(), before.at(id).size());
    }
    QCOMPARE(tessarine::test::LayoutFaults(*window_), QString());

    window_->resize(1, 1);
    QTRY_COMPARE(window_->size(), window_->minimumSize());
    QVERIFY(window_->minimumSize().width() > 1 && window_->minimumSize().height() > 1);
    QCOMPARE(tessarine::test::LayoutFaults(*window_), QString());
    password_->Replace(QString(22, QLatin1Char('p')));
    for (tessarine::CredentialBox* box : {password_, passCode_}) {
      QVERIFY2(tessarine::test::ShowsEveryMask(box), qPrintable(box->objectName()));
    }

    window_->showMaximized();
    QTRY_VERIFY(window_->isMaximized());
    QTRY_VERIFY(Geometries(*window_).at(ID_ENCRYPTED_TEXT).height() >= before.at(ID_ENCRYPTED_TEXT).height());
    QCOMPARE(tessarine::test::LayoutFaults(*window_), QString());
    QVERIFY(!window_->Ended());
  }

  // The line shows while the boxes hold the sample credentials byte for byte, and the
  // Password box, where the focus starts, carries it for screen readers.
  void theSampleWarningShowsWhileTheSampleCredentialsAreIn_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("passCode");
    QTest::addColumn<bool>("shown");
    const QString samplePassword = QStringLiteral("%^& (tEa7, k1Ng) &^%");
    QTest::newRow("both samples") << samplePassword << QStringLiteral("HJKM") << true;
    QTest::newRow("Password one character short") << samplePassword.chopped(1) << QStringLiteral("HJKM") << false;
    QTest::newRow("Password one character more") << samplePassword + u'%' << QStringLiteral("HJKM") << false;
    QTest::newRow("no-break space for the space")
        << QStringLiteral("%^&\u00A0(tEa7, k1Ng) &^%") << QStringLiteral("HJKM") << false;
    QTest::newRow("PassCode in another case") << samplePassword << QStringLiteral("HJKm") << false;
    QTest::newRow("PassCode short") << samplePassword << QStringLiteral("HJK") << false;
    QTest::newRow("own Password, sample PassCode") << QStringLiteral("Zq7!river-Oak") << QStringLiteral("HJKM") << false;
    QTest::newRow("both empty") << QString() << QString() << false;
  }

  void theSampleWarningShowsWhileTheSampleCredentialsAreIn() {
    QFETCH(QString, password);
    QFETCH(QString, passCode);
    QFETCH(bool, shown);
    auto* warning = window_->findChild<QLabel*>(QStringLiteral("sampleCredentialsWarning"));
    QVERIFY(warning != nullptr);
    const QString text =
        QStringLiteral("The sample Password and PassCode are in use: anyone with Tessarine can open this block.");
    QCOMPARE(warning->text(), text);
    QVERIFY(warning->isVisible());
    password_->Replace(password);
    passCode_->Replace(passCode);
    QCOMPARE(warning->isVisible(), shown);
    QCOMPARE(password_->accessibleDescription(), shown ? text : QString());
    QCOMPARE(tessarine::test::LayoutFaults(*window_), QString());
  }

  // Typed over, the warning goes; typed back, it returns.
  void typingOverTheSamplePasswordEndsTheWarning() {
    auto* warning = window_->findChild<QLabel*>(QStringLiteral("sampleCredentialsWarning"));
    for (const auto& [typed, shown] : {std::pair{"my own password", false}, std::pair{"%^& (tEa7, k1Ng) &^%", true}}) {
      password_->setFocus();
      QTest::keyClick(password_, Qt::Key_A, Qt::ControlModifier);
      tessarine::test::TypeText(password_, QString::fromLatin1(typed));
      QCOMPARE(warning->isVisible(), shown);
    }
  }

  void focusStartsInThePasswordBox() { QCOMPARE(QApplication::focusWidget(), password_); }

  // Tab and Shift+Tab visit exactly the four edit boxes in template order and type
  // nothing into the large boxes.
  void tabChainIsTheFourEditBoxes() {
    const QList<QWidget*> forward = {passCode_, plain_, encrypted_, password_};
    for (QWidget* expected : forward) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), expected);
    }
    const QList<QWidget*> backward = {encrypted_, plain_, passCode_, password_};
    for (QWidget* expected : backward) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), expected);
    }
    QVERIFY(plain_->document()->isEmpty());
    QVERIFY(encrypted_->document()->isEmpty());
    for (QPushButton* button : {encrypt_, decrypt_}) {
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
  }

  void enterInALargeBoxStartsANewLine() {
    tessarine::test::TypeText(plain_, QStringLiteral("one"));
    QTest::keyClick(plain_, Qt::Key_Return);
    tessarine::test::TypeText(plain_, QStringLiteral("two"));
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("one\u2029two"));
    QCOMPARE(window_->Dialog().TextLength(ID_PLAIN_TEXT), 8u);
    QVERIFY(window_->isVisible());
  }

  // Commands of controls the dialog lacks, and Enter and Esc, close nothing and
  // change nothing.
  void okAndCancelChangeNothing() {
    tessarine::test::TypeText(plain_, QStringLiteral("kept as typed"));
    encrypted_->setPlainText(QStringLiteral("kept too"));
    const std::map<int, QString> before = Snapshot(*window_);
    for (const int controlId : {0, 1, 2, ID_PASSWORD_LABEL}) {
      QVERIFY(!window_->SendDialogEvent({tessarine::DialogEventKind::Command, controlId}));
    }
    for (QWidget* box : {static_cast<QWidget*>(password_), static_cast<QWidget*>(passCode_)}) {
      QTest::keyClick(box, Qt::Key_Return);
      QTest::keyClick(box, Qt::Key_Enter);
      QTest::keyClick(box, Qt::Key_Escape);
    }
    QTest::keyClick(plain_, Qt::Key_Escape);
    QTest::keyClick(encrypted_, Qt::Key_Escape);
    QVERIFY(Snapshot(*window_) == before);
    QVERIFY(window_->isVisible());
    QVERIFY(!window_->Ended());
  }

  void encryptAtStartThenDecrypt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short text") << QStringLiteral("Hello") << QStringLiteral("Hello");
    QTest::newRow("lines, umlauts and a no-break space")
        << QStringLiteral("Gr\u00FC\u00DFe\u00A0aus\nZeile zwei") << QStringLiteral("Gr\u00FC\u00DFe\u00A0aus\u2029Zeile zwei");
  }

  // Encrypt right after start uses the sample Password and PassCode; emptying the
  // upper box and pressing Decrypt brings the text back.
  void encryptAtStartThenDecrypt() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const QStringList lines = typed.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        QTest::keyClick(plain_, Qt::Key_Return);
      }
      tessarine::test::TypeText(plain_, lines[i]);
    }
    QCOMPARE(plain_->document()->toRawText(), shown);
    QTest::mouseClick(encrypt_, Qt::LeftButton);
    const QString armored = encrypted_->document()->toRawText();
    QVERIFY2(armored.startsWith(RuleLine + ParagraphBreak),
             qPrintable(QStringLiteral("Encrypt gave no armored text: \"%1\"").arg(armored.left(80))));
    QVERIFY(armored.endsWith(QString(ParagraphBreak) + RuleLine + ParagraphBreak + NameLine + ParagraphBreak));
    QCOMPARE(plain_->document()->toRawText(), shown);

    plain_->setFocus();
    QTest::keyClick(plain_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(plain_, Qt::Key_Delete);
    QVERIFY(plain_->document()->isEmpty());
    QTest::mouseClick(decrypt_, Qt::LeftButton);
    QCOMPARE(plain_->document()->toRawText(), shown);
    QCOMPARE(encrypted_->document()->toRawText(), armored);
  }

  // Blocks of the earlier build (tests/vectors/format/earlier-sealers): one under the
  // Windows-1252 bytes an 8-bit Windows seals "Kölner-Dom-Grüße-abc" and "äöüß" as,
  // one under the UTF-8 of "Pässwörd €…" and "é12"; the letters typed composed or as
  // a letter and U+0308.
  void credentialsOpenBlocksOfEarlierSealersAsTyped_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("passCode");
    const QString eightBit = QStringLiteral("windows-1252-credentials.txt");
    const QString utf8 = QStringLiteral("utf8-credentials.txt");
    QTest::newRow("8-bit Windows, composed")
        << eightBit << QStringLiteral("K\u00F6lner-Dom-Gr\u00FC\u00DFe-abc") << QStringLiteral("\u00E4\u00F6\u00FC\u00DF");
    QTest::newRow("8-bit Windows, decomposed")
        << eightBit << QStringLiteral("Ko\u0308lner-Dom-Gru\u0308\u00DFe-abc") << QStringLiteral("a\u0308o\u0308u\u0308\u00DF");
    QTest::newRow("earlier UTF-8") << utf8 << QStringLiteral("P\u00E4ssw\u00F6rd \u20AC\u2026") << QStringLiteral("\u00E912");
    QTest::newRow("earlier UTF-8, decomposed")
        << utf8 << QStringLiteral("Pa\u0308sswo\u0308rd \u20AC\u2026") << QStringLiteral("e\u030112");
  }

  void credentialsOpenBlocksOfEarlierSealersAsTyped() {
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, passCode);
    QFile armored(QStringLiteral(TESSARINE_VECTORS_DIR "/format/earlier-sealers/") + file);
    QVERIFY(armored.open(QIODevice::ReadOnly));
    encrypted_->setPlainText(QString::fromUtf8(armored.readAll()));
    password_->Clear();
    tessarine::test::TypeText(password_, password);
    passCode_->Clear();
    tessarine::test::TypeText(passCode_, passCode);
    QCOMPARE(password_->Characters().toString(), password);
    QTest::mouseClick(decrypt_, Qt::LeftButton);
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln"));
  }

  // A CJK Password has no Windows-1252 bytes: it seals and opens as UTF-8; a
  // 19-letter Latin one is 19 characters, not its 24 bytes of UTF-8.
  void passwordsBeyondLatinAndLongLatinOnesSealAndOpen() {
    for (const QString& password : {QStringLiteral("\u65E5\u672C\u8A9E\u306E\u9375"),
                                    QStringLiteral("P\u00E4ssw\u00F6rd-P\u00E4ssw\u00F6rd-\u00E4")}) {
      password_->Clear();
      tessarine::test::TypeText(password_, password);
      plain_->setPlainText(QStringLiteral("sealed here"));
      QTest::mouseClick(encrypt_, Qt::LeftButton);
      QVERIFY2(encrypted_->document()->toRawText().startsWith(RuleLine),
               qPrintable(encrypted_->document()->toRawText()));
      plain_->clear();
      QTest::mouseClick(decrypt_, Qt::LeftButton);
      QCOMPARE(plain_->document()->toRawText(), QStringLiteral("sealed here"));
    }
  }

  // A text pasted in from another run (sealed under other random values) opens too.
  void twoSealsOfOneTextBothOpen() {
    plain_->setPlainText(QStringLiteral("same text"));
    QTest::mouseClick(encrypt_, Qt::LeftButton);
    const QString first = encrypted_->document()->toRawText();
    QTest::mouseClick(encrypt_, Qt::LeftButton);
    const QString second = encrypted_->document()->toRawText();
    QVERIFY(first.startsWith(RuleLine));
    QVERIFY(first != second);
    encrypted_->setPlainText(first);
    plain_->clear();
    QTest::mouseClick(decrypt_, Qt::LeftButton);
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("same text"));
  }

  // A block that a mail or a chat quoted, indented, spaced or folded opens in the
  // window too, pasted as it arrived.
  void damagedPastesOpen() {
    const QString text = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln\n\u65E5\u672C");
    plain_->setPlainText(text);
    QTest::mouseClick(encrypt_, Qt::LeftButton);
    const std::string armored = encrypted_->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
    QVERIFY(armored.rfind(RuleLine.toStdString() + "\r\n", 0) == 0);
    for (const tessarine::test::DamagedPaste& damaged : tessarine::test::SomeDamagedPastes(armored)) {
      encrypted_->setPlainText(QString::fromStdString(tessarine::test::WithLineBreaks(damaged.paste, "\n")));
      plain_->clear();
      QTest::mouseClick(decrypt_, Qt::LeftButton);
      QVERIFY2(plain_->toPlainText() == text, damaged.what.c_str());
    }
  }

  // A few conversations, sealed and opened by the window itself: the reply opens,
  // in a 36 KB thread too, and a chat log of two blocks opens neither.
  void aConversationOpensTheReplyNeverAnotherBlock() {
    const QString samplePassword = password_->Characters().toString();
    const QString samplePassCode = passCode_->Characters().toString();
    const auto seal = [&](const std::string& text, const std::string& password, const std::string& passCode) {
      password_->Replace(QString::fromStdString(password));
      passCode_->Replace(QString::fromStdString(passCode));
      plain_->setPlainText(QString::fromStdString(text));
      QTest::mouseClick(encrypt_, Qt::LeftButton);
      password_->Replace(samplePassword);
      passCode_->Replace(samplePassCode);
      return encrypted_->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
    };
    const std::vector<tessarine::test::Conversation> conversations = tessarine::test::Conversations(seal);
    int tried = 0;
    for (const tessarine::test::Conversation& c : conversations) {
      const bool severalOrOpens = c.outcome == tessarine::test::ConversationOutcome::Opens ||
                                  c.outcome == tessarine::test::ConversationOutcome::SeveralBlocks;
      if (!severalOrOpens || c.others.empty()) continue;
      const std::string thread = std::string(36000, 'x') + "\r\n" + c.paste;
      for (const std::string& paste : c.readStrictly ? std::vector{c.paste} : std::vector{c.paste, thread}) {
        ++tried;
        encrypted_->setPlainText(QString::fromStdString(tessarine::test::WithLineBreaks(paste, "\n")));
        plain_->setPlainText(QStringLiteral("a draft"));
        QTest::mouseClick(decrypt_, Qt::LeftButton);
        const std::string shown = plain_->toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
        if (c.outcome == tessarine::test::ConversationOutcome::Opens) {
          QVERIFY2(shown == c.opens, (c.what + (paste == c.paste ? "" : ", in a long thread") + ": " + shown).c_str());
        } else {
          QVERIFY2(shown == "a draft", c.what.c_str());
        }
        for (const std::string& other : c.others) {
          QVERIFY2(shown != other, c.what.c_str());
        }
      }
    }
    QVERIFY(tried >= 10);
  }

  // The program's own loop: closing the window, whatever its boxes hold, ends it
  // with 0.
  void closingEndsTheLoopWithZero() {
    delete window_;
    window_ = nullptr;
    QTimer::singleShot(0, [] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("ID_MAIN_DIALOG") && top->isVisible()) {
          auto* box = top->findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
          tessarine::test::TypeText(box, QStringLiteral("unsaved"));
          top->close();
        }
      }
    });
    // Should the close not end it, the loop is ended with a code no path gives.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(77); });
    QCOMPARE(tessarine::RunMainWindow(), 0);
  }

 private:
  // The character drawn alone in font, as the box draws it.
  static QImage Glyph(const QFont& font, QChar character) {
    const QFontMetrics metrics(font);
    QImage image(metrics.maxWidth() + 4, metrics.height() + 4, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(2, 2 + metrics.ascent(), QString(character));
    return image;
  }

  template <typename Widget>
  Widget* Find(int id) {
    return window_->findChild<Widget*>(ControlObjectName(id));
  }

  QEventLoop loop_;
  MainWindow* window_ = nullptr;
  tessarine::CredentialBox* password_ = nullptr;
  tessarine::CredentialBox* passCode_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QPlainTextEdit* encrypted_ = nullptr;
  QPushButton* encrypt_ = nullptr;
  QPushButton* decrypt_ = nullptr;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
