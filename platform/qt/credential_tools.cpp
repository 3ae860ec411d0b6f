#include "platform/qt/credential_tools.h"

#include <QBoxLayout>
#include <QEvent>

#include "app/credential_strength.h"
#include "crypto/random_source.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

// The read limit for the estimate: a box longer than the estimator takes is judged
// on nothing.
constexpr std::uint32_t StrengthReadLimit = 256;

}  // namespace

CredentialTools::CredentialTools(QWidget* window, QtDialog& dialog, QWidget* belowRow)
    : QObject(window), dialog_(dialog) {
  strength_ = new QLabel(window);
  strength_->setObjectName(QString::fromLatin1(PasswordStrengthObjectName));
  strength_->setAccessibleName(QString::fromLatin1(PasswordStrengthName));
  strength_->setTextFormat(Qt::PlainText);
  strength_->setWordWrap(true);
  // Two lines at most, always: a line that rewraps as the window widens must not take
  // the height that resizing gives the large boxes.
  strength_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  strength_->setFixedHeight(2 * strength_->fontMetrics().lineSpacing());

  auto* suggest = new QPushButton(QStringLiteral("Suggest"), window);
  suggest->setObjectName(QString::fromLatin1(SuggestButtonObjectName));
  suggest->setAccessibleName(QStringLiteral("Suggest a Password and PassCode"));
  suggest->setAutoDefault(false);
  // The tab order stays the dialog's: the four boxes and the two commands.
  suggest->setFocusPolicy(Qt::NoFocus);
  connect(suggest, &QPushButton::clicked, this, [this] { Suggest(); });

  toggles_[0] = MakeShowToggle(window, ID_PASSWORD, ShowPasswordObjectName, "Show Password");
  toggles_[1] = MakeShowToggle(window, ID_PASSCODE, ShowPassCodeObjectName, "Show PassCode");

  auto* row = new QHBoxLayout;
  row->addWidget(strength_, 1);
  row->addWidget(toggles_[0]);
  row->addWidget(toggles_[1]);
  row->addWidget(suggest);
  auto* column = qobject_cast<QBoxLayout*>(window->layout());
  const int index = column != nullptr ? column->indexOf(belowRow) : -1;
  if (column != nullptr) {
    column->insertLayout(index < 0 ? 1 : index, row);
    // The window's minimum was counted without this row.
    window->setMinimumHeight(window->minimumHeight() + row->sizeHint().height() + column->spacing());
  }

  connect(boxes_[0], &QLineEdit::textChanged, this, [this] { UpdateStrength(); });
  UpdateStrength();
}

QPushButton* CredentialTools::MakeShowToggle(QWidget* window, int controlId, const char* objectName,
                                             const char* name) {
  auto* box = qobject_cast<QLineEdit*>(dialog_.Control(controlId));
  auto* toggle = new QPushButton(QStringLiteral("Show"), window);
  toggle->setObjectName(QString::fromLatin1(objectName));
  toggle->setAccessibleName(QString::fromLatin1(name));
  toggle->setCheckable(true);
  toggle->setAutoDefault(false);
  // A press leaves the focus where it is, so that the box can hide again when it goes.
  toggle->setFocusPolicy(Qt::NoFocus);
  const int slot = controlId == ID_PASSWORD ? 0 : 1;
  boxes_[slot] = box;
  box->installEventFilter(this);
  connect(toggle, &QPushButton::toggled, this, [box](bool shown) {
    box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (shown) {
      box->deselect();
      box->setFocus(Qt::OtherFocusReason);
    }
  });
  // While shown nothing of the box can be selected, so nothing reaches a clipboard
  // or the X selection, as when it is masked.
  connect(box, &QLineEdit::selectionChanged, this, [box] {
    if (box->echoMode() == QLineEdit::Normal && box->hasSelectedText()) {
      box->deselect();
    }
  });
  return toggle;
}

bool CredentialTools::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    for (int slot = 0; slot < 2; ++slot) {
      if (watched == boxes_[slot]) {
        toggles_[slot]->setChecked(false);
      }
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
  char failure[RandomFailureTextCapacity + 2];
  if (SuggestCredentials(suggestion, failure)) {
    dialog_.ReplaceText(ID_PASSWORD, suggestion.password);
    dialog_.ReplaceText(ID_PASSCODE, suggestion.passCode);
  }
  SecureZero(&suggestion, sizeof suggestion);
}

}  // namespace tessarine
