/*
 * Joins three inputs into one line of text: the watched open shift, the person on duty and the
 * owner's rule. Each one ends in update(), which works the text out afresh and hides the whole
 * widget when it is empty. The first two arrive by signal, while the rule is read once at the
 * start and again when a route change leaves the counter on top.
 */
#include "features/cashier/shift_notice.h"

#include "core/guarded_future.h"
#include "data/providers/app_context.h"
#include "data/providers/cashier_session.h"
#include "data/repositories/settings_repository.h"
#include "data/repositories/shift_repository.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include "ui/notice_strip.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

ShiftNotice::ShiftNotice(AppContext &context, Navigator &navigator, QWidget *counter,
                         QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
    , m_counter(counter)
{
    setObjectName(u"shiftNotice"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_strip = noticeStrip(u"shiftNoticeStrip"_s, u"schedule"_s, QString(),
                          {AppTheme::color(AppTheme::kSecondaryContainer),
                           AppTheme::color(AppTheme::kNavy), AppTheme::color(AppTheme::kOnSurface)},
                          this);
    m_text = m_strip->findChild<QLabel *>(u"shiftNoticeStripText"_s);
    column->addWidget(m_strip);
    hide();

    m_shift = m_context.shiftRepository().watchOpenShift();
    connect(m_shift.get(), &LiveQueryBase::changed, this, &ShiftNotice::update);
    connect(&m_context.cashierSession(), &CashierSession::changed, this, &ShiftNotice::update);
    // The rule is changed in the store settings, a screen above the counter.
    connect(&m_navigator, &Navigator::routesChanged, this, [this] {
        if (m_counter && m_navigator.isOnTop(m_counter))
            readRule();
    });
    readRule();
}

ShiftNotice::~ShiftNotice() = default;

QString ShiftNotice::text() const
{
    return isHidden() ? QString() : m_text->text();
}

void ShiftNotice::readRule()
{
    // Reads can overlap. If read 1 answers after read 2 was started, 1 no longer equals m_ruleRead
    // and its older rule is dropped.
    const int read = ++m_ruleRead;
    guarded::then(m_context.settingsRepository().storeSettings(), this,
                  [this, read](const StoreSettings &settings) {
                      if (read != m_ruleRead)
                          return;
                      m_required = settings.shifts.requireOpenShift;
                      update();
                  });
}

// Hides QWidget::update() under the same name, so a call on this class does not ask for a repaint.
void ShiftNotice::update()
{
    if (!m_shift->hasValue() || m_shift->hasError()) {
        hide();
        return;
    }
    const std::optional<Shift> &shift = m_shift->value();
    const CashierSession &session = m_context.cashierSession();
    // The owner counts as no id, so a shift without a cashierId is the owner's own. With the owner
    // on duty, a shift of cashier "a" differs from nothing and gives the handover text. current()
    // is read only for a cashier and has to be set then.
    const std::optional<QString> onDuty =
        session.isOwner() ? std::nullopt : std::optional<QString>(session.current()->id);
    QString text;
    if (!shift && m_required)
        text = u"Shift belum dibuka. Tekan F11 untuk membuka shift sebelum berjualan."_s;
    else if (shift && shift->cashierId != onDuty)
        text = u"Shift yang terbuka milik %1 (sejak %2). Tekan F11 untuk serah terima."_s.arg(
            shift->person(), shift->openedAt.toLocalTime().toString(u"HH:mm"_s));
    m_text->setText(text);
    setVisible(!text.isEmpty());
}

} // namespace warmika
