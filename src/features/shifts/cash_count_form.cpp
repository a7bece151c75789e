/*
 * Takes an amount of cash in one of two ways: typed as a total, or counted as a number of pieces
 * per denomination. The segment choice selects the page, and isCounting() reads that choice, so
 * count(), amount() and isEmpty() answer for the page on show and ignore what was typed on the
 * other. The piece fields stand in m_pieces in the order of CashCount::denominations(), and the
 * two lists are paired by index throughout. An edit on either page, or a switch between them, ends
 * in changed().
 */
#include "features/shifts/cash_count_form.h"

#include "core/formatters.h"
#include "core/money.h"
#include "ui/amount_field.h"
#include "ui/arrow_key_focus.h"
#include "ui/segment_choice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warmika {

namespace {

// At most 99999 pieces per denomination, which toLongLong() reads without overflow.
constexpr int kMaxPiecesDigits = 5;

QLineEdit *piecesInput(qint64 denomination, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(u"pieces_"_s + QString::number(denomination));
    field->setAccessibleName(u"Jumlah lembar "_s + formatRupiah(denomination));
    field->setPlaceholderText(u"0"_s);
    field->setAlignment(Qt::AlignRight);
    field->setMaxLength(kMaxPiecesDigits);
    // The pattern also accepts an empty field, which toLongLong() turns into 0.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setFixedWidth(84);
    return field;
}

} // namespace

CashCountForm::CashCountForm(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The order of the segments must match the order in which the pages are added: index 0 is the
    // total, index 1 the count, and isCounting() tests for 1.
    m_how = new SegmentChoice({{name + u"ByTotal"_s, u"payments"_s, u"Jumlah"_s},
                               {name + u"ByCount"_s, u"calculate"_s, u"Hitung uang"_s}},
                              this);
    column->addWidget(m_how);

    m_pages = new QStackedWidget(this);
    m_total = new AmountField;
    m_total->setObjectName(name + u"Total"_s);
    m_total->setAccessibleName(u"Jumlah uang"_s);
    m_total->setPlaceholderText(u"mis. 200000"_s);
    auto *totalPage = new QWidget;
    auto *totalColumn = new QVBoxLayout(totalPage);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->addWidget(m_total);
    totalColumn->addStretch(1);
    m_pages->addWidget(totalPage);
    m_pages->addWidget(makeCountPage(name));
    column->addWidget(m_pages);

    connect(m_how, &SegmentChoice::changed, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        // The page not shown takes no room.
        m_pages->setFixedHeight(m_pages->currentWidget()->sizeHint().height());
        Q_EMIT changed();
    });
    connect(m_total, &QLineEdit::textChanged, this, &CashCountForm::changed);
    // The handler above has not run yet, so the first height is set here. A stacked widget
    // otherwise asks for the room of its largest page, and the total page would stand in the
    // height of the count page.
    m_pages->setFixedHeight(totalPage->sizeHint().height());
    setFocusProxy(m_total);
}

QWidget *CashCountForm::makeCountPage(const QString &name)
{
    // Notes on the left, the smaller ones on the right; Down goes on to the
    // next smaller one, from the bottom of the left to the top of the right.
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const QList<qint64> &denominations = CashCount::denominations();
    // Rounds up, so an odd number leaves the longer half on the left. Seven denominations would
    // give (7 + 1) / 2 = 4 rows: 0 to 3 on the left, 4 to 6 on the right in rows 0 to 2.
    const int rows = int(denominations.size() + 1) / 2;
    for (int i = 0; i < denominations.size(); ++i) {
        const int row = i % rows;
        // Each half takes three columns, for value, sign and input: 0 to 2 on the left and 4 to 6
        // on the right. Column 3 is the gap that stretches, and the sum spans the seven columns
        // below.
        const int at = i < rows ? 0 : 4;
        auto *value = new QLabel(formatRupiah(denominations.at(i)), page);
        value->setProperty("textWeight", u"semibold"_s);
        grid->addWidget(value, row, at);
        grid->addWidget(new QLabel(u"×"_s, page), row, at + 1);
        QLineEdit *pieces = piecesInput(denominations.at(i), page);
        grid->addWidget(pieces, row, at + 2);
        connect(pieces, &QLineEdit::textChanged, this, [this] {
            updateSum();
            Q_EMIT changed();
        });
        // Appended in step with denominations(); skipping or reordering a field would count its
        // pieces at the wrong value.
        m_pieces.append(pieces);
    }
    grid->setColumnMinimumWidth(3, 8);
    grid->setColumnStretch(3, 1);
    m_sum = new QLabel(page);
    m_sum->setObjectName(name + u"CountSum"_s);
    m_sum->setProperty("textSize", u"large"_s);
    m_sum->setProperty("textWeight", u"bold"_s);
    m_sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_sum, rows, 0, 1, 7);
    auto *arrows = new ArrowKeyFocus(page);
    arrows->setItems({m_pieces.cbegin(), m_pieces.cend()});
    updateSum();
    return page;
}

bool CashCountForm::isCounting() const
{
    return m_how->index() == 1;
}

void CashCountForm::setCounting(bool counting)
{
    m_how->setIndex(counting ? 1 : 0);
}

// Gives nullopt while a total is typed, but a CashCount without pieces when counting has begun and
// the fields are blank. Callers can thus tell "not counted" from "counted nothing".
std::optional<CashCount> CashCountForm::count() const
{
    if (!isCounting())
        return std::nullopt;
    CashCount count;
    const QList<qint64> &denominations = CashCount::denominations();
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        if (const qint64 pieces = m_pieces.at(i)->text().toLongLong(); pieces > 0)
            count.pieces.insert(denominations.at(i), pieces);
    }
    return count;
}

std::optional<qint64> CashCountForm::amount() const
{
    // While counting, the count alone decides: if its total() has no value, that is passed on and
    // the typed total does not step in.
    if (const std::optional<CashCount> counted = count())
        return counted->total();
    return m_total->amount();
}

// A piece field holding 0 is treated like a blank one, because count() leaves it out. The total
// page goes by its text, so a typed 0 there is not empty.
bool CashCountForm::isEmpty() const
{
    if (const std::optional<CashCount> counted = count())
        return counted->isEmpty();
    return m_total->text().isEmpty();
}

QLineEdit *CashCountForm::piecesField(qint64 denomination) const
{
    // For an unknown denomination indexOf() gives -1, and value() answers that with nullptr
    // instead of failing.
    return m_pieces.value(CashCount::denominations().indexOf(denomination));
}

QWidget *CashCountForm::firstInput() const
{
    return isCounting() ? static_cast<QWidget *>(m_pieces.constFirst()) : m_total;
}

void CashCountForm::updateSum()
{
    // The piece fields are connected to this method before m_sum is made, so it may still be null
    // here.
    if (!m_sum)
        return;
    const QList<qint64> &denominations = CashCount::denominations();
    CashCount typed;
    // Zeros are inserted too, unlike in count(); they add nothing to the sum.
    for (qsizetype i = 0; i < m_pieces.size(); ++i)
        typed.pieces.insert(denominations.at(i), m_pieces.at(i)->text().toLongLong());
    const std::optional<qint64> total = typed.total();
    // total() without a value means the sum is too large to state, so the message takes the place
    // of a figure.
    m_sum->setText(total ? u"Jumlah: "_s + formatRupiah(*total) : money::tooLargeMessage());
}

} // namespace warmika
