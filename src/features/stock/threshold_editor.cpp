/*
 * Edits one whole number, the low-stock threshold, and writes it through the stock repository.
 * Enter and the button both lead to save(), which refuses to start while another save is running.
 * A successful save changes neither the text nor m_stored; the stored value enters only through
 * setStored(), which the owner of this widget has to call.
 */
#include "features/stock/threshold_editor.h"

#include "data/providers/app_context.h"
#include "data/repositories/stock_repository.h"
#include "features/stock/stock_quantity.h"
#include "ui/app_theme.h"
#include "ui/busy_save.h"
#include "ui/form_field.h"
#include "ui/material_icon.h"
#include "ui/navigator.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace warmika {

ThresholdEditor::ThresholdEditor(AppContext &context, Navigator &navigator, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_navigator(navigator)
{
    setObjectName(u"thresholdEditor"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // The field and its button on one line, under one label.
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_input = new QLineEdit(line);
    m_input->setObjectName(u"thresholdInput"_s);
    m_input->setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited is not emitted for setText(), so only the user's own typing clears the error.
    connect(m_input, &QLineEdit::textEdited, this, [this] { showError({}); });
    connect(m_input, &QLineEdit::returnPressed, this, &ThresholdEditor::save);
    row->addWidget(m_input, 1);
    m_save = new QToolButton(line);
    m_save->setObjectName(u"thresholdSave"_s);
    m_save->setIcon(MaterialIcon::icon(u"check"_s, AppTheme::color(AppTheme::kPrimary), 26));
    m_save->setIconSize(QSize(26, 26));
    m_save->setFixedSize(46, 46);
    m_save->setToolTip(u"Simpan ambang"_s);
    m_save->setAccessibleName(u"Simpan ambang"_s);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QToolButton::clicked, this, &ThresholdEditor::save);
    row->addWidget(m_save);
    m_busy = new BusySave(m_save, this);

    m_field = new FormField(u"Ambang stok menipis"_s, line, this);
    m_field->setObjectName(u"thresholdField"_s);
    m_field->setHelperText(u"Produk dengan stok sebanyak ini atau kurang masuk daftar."_s);
    // The form field was built around the whole line, not the input, so the input is given the
    // label as its accessible name directly.
    m_input->setAccessibleName(m_field->label());
    column->addWidget(m_field);
}

// An empty text clears the error: the message and the input's "error" property are always set
// together, so neither outlasts the other.
void ThresholdEditor::showError(const QString &error)
{
    m_field->setErrorText(error);
    // The field draws the red border; the label's row only holds it.
    AppTheme::setProperty(m_input, "error", !error.isEmpty());
}

void ThresholdEditor::setStored(qint64 threshold)
{
    // Filled the first time; afterwards only while the field still shows the
    // old stored value, so a number being typed is never overwritten.
    const QString shown = m_input->text().trimmed();
    if (!m_stored || shown == QString::number(*m_stored) || shown.isEmpty())
        m_input->setText(QString::number(threshold));
    // Has to follow the test above, which needs the previous value. With 5 stored and 8 arriving,
    // a field showing "5" changes to "8", while one showing "12" is left alone and 8 is only
    // remembered.
    m_stored = threshold;
}

void ThresholdEditor::save()
{
    if (m_busy->isSaving())
        return;
    const StockQuantity::Check check = StockQuantity::check(m_input->text(), 0);
    if (!check.value) {
        // check() stays silent on an empty text, but here a save was asked for, so the empty field
        // needs a message of its own.
        showError(check.message.isEmpty() ? u"Isi angka bulat ≥ 0"_s : check.message);
        return;
    }
    showError({});
    // The list follows by itself: it watches the settings.
    m_busy->run(
        m_context.stockRepository().saveLowStockThreshold(*check.value), [] {},
        [this](const QString &error) { m_navigator.showMessage(u"Gagal menyimpan: "_s + error); });
}

} // namespace warmika
