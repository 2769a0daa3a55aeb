#include "app/instalacao_costuras.h"

#include "cheques/leitora_cheques.h"
#include "payment/tef/dialogos_tef.h"
#include "payment/tef/painel_tef.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The card-transaction panel: the transaction's two texts in a small window over the main one,
// shown while a dial-up TEF transaction talks to the operator.
class PainelTEFPrincipal final : public QFrame {
public:
    explicit PainelTEFPrincipal(QWidget* principal)
        : QFrame(principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFrameShape(QFrame::Box);
        setObjectName(QStringLiteral("pnTEF"));
        auto* layout = new QVBoxLayout(this);
        primeiro_ = new QLabel(this);
        segundo_ = new QLabel(this);
        for (QLabel* l : {primeiro_, segundo_}) {
            l->setAlignment(Qt::AlignCenter);
            layout->addWidget(l);
        }
    }
    void exiba(const QString& primeiro, const QString& segundo) {
        primeiro_->setText(primeiro);
        segundo_->setText(segundo);
        segundo_->setVisible(!segundo.isEmpty());
        adjustSize();
        if (QWidget* dono = parentWidget()) move(dono->geometry().center() - rect().center());
        show();
        raise();
    }

private:
    QLabel* primeiro_;
    QLabel* segundo_;
};

}  // namespace

void InstaleCosturasPagamento(QWidget* principal) {
    QPointer<PainelTEFPrincipal> painel = principal ? new PainelTEFPrincipal(principal) : nullptr;
    instalePainelTEF([painel](bool visivel, const QString& primeiro, const QString& segundo) {
        if (!painel) return;
        if (visivel) painel->exiba(primeiro, segundo);
        else painel->hide();
    });
    // A station with a cheque reader reads the CMC-7 line the card manager asks for through the
    // reading dialog (ESC: nothing read); without one the operator types the cheque.
    if (leitoraCheques())
        instaleLeitorCMC7TEF([] {
            ChequeLido cheque;
            return LeiaCheque(cheque, false) ? cheque.cmc7 : QString();
        });
    else
        instaleLeitorCMC7TEF(nullptr);
}
