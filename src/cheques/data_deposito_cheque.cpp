#include "cheques/data_deposito_cheque.h"

#include "cheques/relacionamento_cheques.h"
#include "common/calendario.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QDate>

namespace {

QDate dataCalendario(const QString& data) { return QDate::fromString(data, QStringLiteral("dd/MM/yyyy")); }

}  // namespace

ConfirmacaoDataDeposito ConfirmeDataDeposito(const RegraDataDeposito& regra, const QString& data) {
    if (!DataValida(data)) return ConfirmacaoDataDeposito::Invalida;
    if (regra.modoIdade) return ConfirmacaoDataDeposito::Aceita;
    // Real days: from 28/02 to 01/03 is one day (or two in a leap year), never the three the
    // 31-day month numbers would count.
    const QDate proposta = dataCalendario(regra.proposta), escolhida = dataCalendario(data);
    const qint64 dias = proposta.isValid() ? std::max<qint64>(0, proposta.daysTo(escolhida)) : 0;
    return dias > regra.margemDias ? ConfirmacaoDataDeposito::ForaDaMargem : ConfirmacaoDataDeposito::Aceita;
}

bool InformeDataDeposito(const QString& descricao, const QString& proposta, Valor valor, QString& escolhida) {
    escolhida.clear();
    const RegraDataDeposito regra{proposta, configCheques().margemDiasDeposito, configCheques().chequeIdade};
    PedidoOperador p;
    p.tipo = TipoPedido::Texto;
    p.titulo = QStringLiteral("Depósito programado");
    p.texto = descricao.trimmed() + (valor.bruto() > 0 ? QStringLiteral(" - R$ ") + ValorToTextoMilhar(2, valor) : QString());
    for (;;) {
        p.valorInicial = proposta;
        const RespostaOperador r = operador().responda(p);
        if (r.codigo != mrOk) return false;
        const QString data = AjusteData(r.texto.trimmed());
        switch (ConfirmeDataDeposito(regra, data)) {
        case ConfirmacaoDataDeposito::Aceita:
            escolhida = data;
            return true;
        case ConfirmacaoDataDeposito::Invalida:
            ValideData(data);
            break;
        case ConfirmacaoDataDeposito::ForaDaMargem:
            MostreInformacao(QStringLiteral("Prazo Inválido! Margem máxima aceita = ") +
                             QString::number(regra.margemDias) + QStringLiteral(" dias"));
            break;
        }
    }
}
