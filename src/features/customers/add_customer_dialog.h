#pragma once

#include "data/db/tables/customers_table.h"

#include <QFuture>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace warmika {

class BusySave;
class CustomerRepository;
class Navigator;
class PrimaryButton;

// "Tambah Pelanggan": name, phone and note. "Simpan" is enabled only while the
// name holds more than blanks; it stores the three fields trimmed, with an
// empty phone or note as nothing, and closes with the stored customer. A
// failed write says so and keeps the dialog open with what was typed, so it
// can be tried again. Enter submits nothing.
class AddCustomerDialog : public QWidget
{
    Q_OBJECT

public:
    struct Result
    {
        QString name;
        std::optional<QString> phone;
        std::optional<QString> note;

        bool operator==(const Result &) const = default;
    };

    explicit AddCustomerDialog(CustomerRepository &customers, QWidget *parent = nullptr);

    // Shows the dialog; the new customer as stored, or nothing when it was
    // cancelled.
    static QFuture<std::optional<Customer>> ask(CustomerRepository &customers,
                                                Navigator &navigator);

    Result result() const;

private:
    void save();
    void updateSave();

    CustomerRepository &m_customers;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_note = nullptr;
    PrimaryButton *m_save = nullptr;
    BusySave *m_busy = nullptr;
};

} // namespace warmika
