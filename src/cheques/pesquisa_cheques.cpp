#include "cheques/pesquisa_cheques.h"

#include "cheques/cheques_devolvidos.h"
#include "cheques/frmcheques_pesquisa.h"
#include "common/bipe.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"

namespace {

QString semMascaraPesquisa(QString texto) {
    for (const QChar c : {u'.', u'/', u'-', u' ', u'(', u')'}) texto.remove(c);
    return texto;
}

// Nothing on record is said with the button "Consulta em base própria"; a base that cannot be
// read is said as such, never as a clean record.
void avisePesquisaVazia(const ResultadoDevolvidos& r, bool porPlaca) {
    if (r.situacao == ConsultaDevolvidos::BaseIndisponivel) {
        MostreMensagem(QStringLiteral("ATENÇÃO\rA base de cheques devolvidos não está disponível neste PDV!"));
        return;
    }
    PedidoOperador p;
    p.tipo = TipoPedido::Atencao;
    p.texto = porPlaca ? QStringLiteral("Consulta por placa: Nada Consta!") : QStringLiteral("Consulta por CPF/CNPJ: Nada Consta!");
    p.botoes = {QStringLiteral("Consulta em base própria")};
    operador().responda(p);
}

}  // namespace

bool PesquisaCheques::placaCompleta() const {
    const QString p = QString(placa).remove(u'-');
    return p.size() == 7 && !p.contains(u' ');
}

bool PesquisaCheques::Consulte() {
    if (!placaCompleta()) {
        if (cgc.trimmed().isEmpty()) {
            MostreMensagem(QStringLiteral("Entre com o CPF/CNPJ ou Placa para pesquisar."));
            placa.clear();
            return false;
        }
        cgc = semMascaraPesquisa(cgc.trimmed());
        if (cgc.size() <= 10 || !SoDigitos(cgc)) {
            MostreMensagem(QStringLiteral("Entre com o CPF ou CNPJ do cliente!"));
            return false;
        }
        if (!CPFCNPJValido(cgc)) {
            MostreMensagem(cgc.size() == 11 ? QStringLiteral("CPF Inválido! Certifique-se que digitou-o corretamente.")
                                            : QStringLiteral("CNPJ Inválido! Certifique-se que digitou-o corretamente."));
            return false;
        }
        const ResultadoDevolvidos r = PesquisePorCPF(cgc);
        if (r.situacao == ConsultaDevolvidos::Encontrados && exibaOcorrencias)
            exibaOcorrencias(r, QStringLiteral("CPF/CNPJ: ") + cgc);
        else if (r.situacao != ConsultaDevolvidos::Encontrados)
            avisePesquisaVazia(r, false);
        return true;
    }
    const ResultadoDevolvidos r = PesquisePorPlaca(placa);
    if (r.situacao == ConsultaDevolvidos::Encontrados && exibaOcorrencias)
        exibaOcorrencias(r, QStringLiteral("Placa: ") + QString(placa).remove(u'-'));
    else if (r.situacao != ConsultaDevolvidos::Encontrados)
        avisePesquisaVazia(r, true);
    return true;
}

bool PesquisaCheques::EnterCGC() { return !cgc.trimmed().isEmpty(); }

bool PesquisaCheques::EnterPlaca() { return placaCompleta(); }

bool ConfirmeValorConsultaCheque(QString& valor) {
    const Valor v = TextoToValor(valor.trimmed());
    valor = ValorToTextoMilhar(2, v);
    if (v.bruto() <= 0) {
        MostreMensagem(QStringLiteral("Valor a ser consultado inválido!"));
        return false;
    }
    if (v <= Valor::deInteiro(30)) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("Confirma processo de consulta de cheque no valor de R$ ") + valor +
                                      u'?',
                                  mtWarning, 0, mrNo, BotoesMensagem(mbYes) | mbNo) != mrYes)
            return false;
    }
    return true;
}

Valor InformeValorConsultaCheque() {
    TfrmValorDialog_Main dialogo;
    if (operador().exibaModal(dialogo, QString::fromLatin1(TfrmValorDialog_Main::NomeForma)) != 1) return Valor();
    return TextoToValor(dialogo.valorConfirmado());
}

void ExibaPesquisaCheques(const QString& documento) {
    TfrmCheques_Pesquisa forma(documento);
    operador().exibaModal(forma, QString::fromLatin1(TfrmCheques_Pesquisa::NomeForma));
}
