#include "cheques/data_deposito_cheque.h"

#include "cheques/relacionamento_cheques.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"

#include <QDate>

namespace {

QDate dataCalendario(const QString& data) { return QDate::fromString(data, QStringLiteral("dd/MM/yyyy")); }

QString tituloDataDeposito() { return QStringLiteral("Depósito programado"); }

}  // namespace

bool DataDepositoSemEdicao() {
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    const QString chave = QStringLiteral("OP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV=");
    for (const QString& l : linhas)
        if (l.startsWith(chave)) return l.mid(chave.size()).startsWith(u'T');
    return false;
}

PainelNascimento LeiaNascimentoDeposito(const QString& nascimento) {
    PainelNascimento p;
    if (!DataValida(nascimento) || ReturnIdade(nascimento) <= 0) return p;
    p.idade = ReturnTempoEntreDatas(nascimento, ReturnDataAtual());
    p.data = SomeDiasData(ReturnDataAtual(), ReturnIdade(nascimento));
    return p;
}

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
    // The back office may fix the date: the proposed one is taken as it is, without asking.
    if (DataDepositoSemEdicao()) {
        escolhida = proposta;
        return true;
    }
    escolhida.clear();
    const RegraDataDeposito regra{proposta, configCheques().margemDiasDeposito, configCheques().chequeIdade};
    const QString cabecalho =
        descricao.trimmed() + (valor.bruto() > 0 ? QStringLiteral(" - R$ ") + ValorToTextoMilhar(2, valor) : QString());
    PedidoOperador p;
    p.tipo = TipoPedido::Texto;
    p.titulo = tituloDataDeposito();
    p.texto = cabecalho;
    QString inicial = proposta;
    if (regra.modoIdade) {
        // The birth-date panel comes first: the customer's age in years gives the days to wait.
        PedidoOperador n;
        n.tipo = TipoPedido::Texto;
        n.titulo = tituloDataDeposito();
        n.texto = cabecalho + QStringLiteral("\rData de nascimento :");
        const RespostaOperador r = operador().responda(n);
        if (r.codigo != mrOk) return false;
        const PainelNascimento painel = LeiaNascimentoDeposito(AjusteData(r.texto.trimmed()));
        if (!painel.data.isEmpty()) {
            inicial = painel.data;
            p.texto = cabecalho + QStringLiteral("\rIdade: ") + painel.idade;
        }
    }
    for (;;) {
        p.valorInicial = inicial;
        inicial = proposta;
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
