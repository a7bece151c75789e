#pragma once

#include <QFuture>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace warmika {

class Navigator;
class PrimaryButton;

// "Tambah Pelanggan": name, phone and note. "Simpan" is enabled only while the
// name holds more than blanks; it gives back the three fields trimmed, with an
// empty phone or note as nothing. Enter submits nothing.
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

    explicit AddCustomerDialog(QWidget *parent = nullptr);

    // Shows the dialog; nothing when it was cancelled.
    static QFuture<std::optional<Result>> ask(Navigator &navigator);

    Result result() const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *noteField() const { return m_note; }
    PrimaryButton *saveButton() const { return m_save; }

private:
    void updateSave();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_note = nullptr;
    PrimaryButton *m_save = nullptr;
};

} // namespace warmika
