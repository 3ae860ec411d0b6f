#include "platform/qt/credential_tools.h"

#include <QEvent>

#include "app/credential_strength.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

// The read limit for the estimate: a box longer than the estimator takes is judged
// on nothing.
constexpr std::uint32_t StrengthReadLimit = 256;

// The longest line the estimate gives: the line keeps room for it in two lines.
constexpr char LongestStrengthLine[] = "Fair Password: about 99 years to guess on one graphics card, far less on many.";
constexpr char LongestStrengthWord[] = "Password: ";

}  // namespace

CredentialTools::CredentialTools(QWidget* window, QtDialog& dialog) : QObject(window), dialog_(dialog) {
  strength_ = new QLabel(window);
  strength_->setObjectName(QString::fromLatin1(PasswordStrengthObjectName));
  strength_->setAccessibleName(QString::fromLatin1(PasswordStrengthName));
  strength_->setTextFormat(Qt::PlainText);
  strength_->setWordWrap(true);
  // Two lines at most, always: a line that rewraps as one types or as the window
  // widens must not move what lies below it.
  strength_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QFontMetrics metrics = strength_->fontMetrics();
  strength_->setFixedHeight(2 * metrics.lineSpacing());
  strength_->setMinimumWidth(
      (metrics.horizontalAdvance(QString::fromLatin1(LongestStrengthLine)) +
       metrics.horizontalAdvance(QString::fromLatin1(LongestStrengthWord))) / 2 + 2);

  suggest_ = new QPushButton(QStringLiteral("Suggest"), window);
  suggest_->setObjectName(QString::fromLatin1(SuggestButtonObjectName));
  suggest_->setAccessibleName(QStringLiteral("Suggest a Password and PassCode"));
  suggest_->setAutoDefault(false);
  // The tab order stays the dialog's: the four boxes and the two commands.
  suggest_->setFocusPolicy(Qt::NoFocus);
  connect(suggest_, &QPushButton::clicked, this, [this] { Suggest(); });

  toggles_[0] = MakeShowToggle(window, 0, ID_PASSWORD, ShowPasswordObjectName, "Show Password");
  toggles_[1] = MakeShowToggle(window, 1, ID_PASSCODE, ShowPassCodeObjectName, "Show PassCode");
}

QPushButton* CredentialTools::ShowToggle(int controlId) const {
  return controlId == ID_PASSWORD ? toggles_[0] : controlId == ID_PASSCODE ? toggles_[1] : nullptr;
}

QPushButton* CredentialTools::MakeShowToggle(QWidget* window, int slot, int controlId, const char* objectName,
                                             const char* name) {
  auto* box = dynamic_cast<CredentialBox*>(dialog_.Control(controlId));
  auto* toggle = new QPushButton(QStringLiteral("Show"), window);
  toggle->setObjectName(QString::fromLatin1(objectName));
  toggle->setAccessibleName(QString::fromLatin1(name));
  toggle->setCheckable(true);
  toggle->setAutoDefault(false);
  // A press leaves the focus where it is, so that the box can hide again when it goes.
  toggle->setFocusPolicy(Qt::NoFocus);
  boxes_[slot] = box;
  if (box == nullptr) {
    toggle->setEnabled(false);
    return toggle;
  }
  box->installEventFilter(this);
  connect(toggle, &QPushButton::toggled, this, [box](bool shown) {
    box->SetShown(shown);
    // Shown until the focus leaves it: it takes the focus to have it to leave.
    if (shown) box->setFocus(Qt::OtherFocusReason);
  });
  return toggle;
}

bool CredentialTools::eventFilter(QObject* watched, QEvent* event) {
  // The box masks itself as it loses the focus; its toggle follows.
  if (event->type() == QEvent::FocusOut) {
    for (int slot = 0; slot < 2; ++slot) {
      if (watched == boxes_[slot]) toggles_[slot]->setChecked(false);
    }
  }
  return QObject::eventFilter(watched, event);
}

void CredentialTools::UpdateStrength() {
  QString line;
  bool warns = false;
  if (dialog_.TextLength(ID_PASSWORD) < StrengthReadLimit) {
    char password[StrengthReadLimit];
    const std::uint32_t length = dialog_.ReadText(ID_PASSWORD, password, StrengthReadLimit);
    if (length != 0) {
      const PasswordStrength strength = EstimatePasswordStrength(password, length);
      char text[StrengthTextCapacity];
      DescribePasswordStrength(strength, text, sizeof text);
      line = QString::fromUtf8(text);
      warns = StrengthWarns(strength);
    }
    SecureZero(password, sizeof password);
  }
  if (strength_->text() == line && strength_->property("warning").toBool() == warns) {
    return;
  }
  strength_->setText(line);
  strength_->setProperty("warning", warns);
  QFont font = strength_->font();
  font.setBold(warns);
  strength_->setFont(font);
  QPalette palette;
  if (warns) {
    palette.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x00));
  }
  strength_->setPalette(palette);
  // What a screen reader reads with the line's name; a description change is told to
  // it as the line changes, and the Password itself is never part of it.
  strength_->setAccessibleDescription(line);
}

void CredentialTools::Suggest() {
  SuggestedCredentials suggestion{};
  char failure[SuggestionFailureBufferSize];
  if (SuggestCredentials(suggestion, failure)) {
    dialog_.ReplaceText(ID_PASSWORD, suggestion.password);
    dialog_.ReplaceText(ID_PASSCODE, suggestion.passCode);
  }
  SecureZero(&suggestion, sizeof suggestion);
}

}  // namespace tessarine
