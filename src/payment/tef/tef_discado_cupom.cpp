// The dial-up card lines of a sale after its coupon: CUPOM.NFO, the receipts linked to the coupon
// and the confirmation.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "payment/tef/cartao_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "payment/tef/tef_discado.h"
#include "printers/impfiscal.h"

#include <QFileInfo>

namespace {

const QString Separador = QStringLiteral("þ");

QString arquivoNFO() { return caminho(PastaTEF(), QStringLiteral("CUPOM.NFO")); }

// The receipt linked to the coupon; the operator may ask to print it again as a report.
bool imprima(const QString& cupom, const QString& descricaoFiscal, const QStringList& linhas) {
    const EstadoMain& e = frmMain();
    if ((e.PortaECF <= 0 && !e.ModoDFe()) || linhas.isEmpty()) return true;
    const uint16_t porta = uint16_t(std::max(0, e.PortaECF));
    QString mensagem;
    const int copias = configuracaoTEF().CopiasComprovante;
    const uint16_t r = e.ModoDFe() ? ImprimaRelatorioGerencial(porta, linhas, copias, mensagem)
                                   : ImprimaComprovanteNaoFiscal(porta, TextoToInteiro(cupom), descricaoFiscal, linhas,
                                                                 copias, mensagem);
    if (r == 0) return true;
    for (;;) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("ATENÇÃO\rOcorreu um erro de comunicação com a impressora fiscal ao imprimir o "
                                                 "comprovante de transação TEF! Deseja tentar imprimir novamente?"),
                                  mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
            return false;
        PausaTEF(5000);
        if (TEF_ReimprimaComprovante(linhas)) return true;
    }
}

}  // namespace

bool GraveCupomNFO(const QString& numeroCupom, const QList<LinhaCupomNFO>& linhas) {
    QStringList texto{numeroCupom};
    for (const LinhaCupomNFO& l : linhas) {
        QString linha;
        for (const QString& campo : {QString::number(l.linha), QString::number(l.formaPagamento), l.descricaoFiscal,
                                     l.valor.trimmed(), QString::number(l.tipo)})
            linha += Separador + campo + Separador;
        texto << linha;
    }
    return SaveFileFromStringList(arquivoNFO(), texto);
}

bool LeiaCupomNFO(QString& numeroCupom, QList<LinhaCupomNFO>& linhas) {
    linhas.clear();
    QStringList texto;
    if (!CarregueArquivoTexto(arquivoNFO(), texto) || texto.isEmpty()) return false;
    numeroCupom = texto.takeFirst().trimmed();
    for (const QString& l : texto) {
        // þAþþBþ: the fields are the odd pieces between the separators.
        const QStringList pedacos = l.split(Separador);
        QStringList campos;
        for (int i = 1; i < pedacos.size(); i += 2) campos << pedacos[i];
        if (campos.size() < 5) continue;
        linhas << LinhaCupomNFO{campos[0].toInt(), TextoToInteiro(campos[1]), campos[2], campos[3], campos[4].toInt()};
    }
    return true;
}

bool TEFDiscada_ImprimaComprovantes(QList<QPair<int, QString>>* nsus) {
    if (nsus) nsus->clear();
    if (!configuracaoTEF().TEFDiscadaAtiva || !QFileInfo::exists(arquivoNFO())) return true;
    QString cupom;
    QList<LinhaCupomNFO> linhas;
    LeiaCupomNFO(cupom, linhas);
    bool todas = true;
    for (const LinhaCupomNFO& l : linhas) {
        GerenciadorTEF g;
        if (ViaDaFormaPagamento(l.formaPagamento, &g) != ViaCartaoTEF::Discada) continue;
        const QString sufixo = IntToStrZeros(2, l.linha);
        const QString tef = TEFDisc_ArquivoComprovante(PastaTEF(), cupom, sufixo, QStringLiteral(".TEF"));
        // The confirmation echoes this line's reply, kept beside its receipt (else still in the reply folder).
        if (!TEFDisc_CarregueResposta(tef) && !TEFDisc_LeiaResposta(g.resp)) {
            todas = false;
            continue;
        }
        QStringList comprovante;
        CarregueArquivoTexto(TEFDisc_ArquivoComprovante(PastaTEF(), cupom, sufixo, QStringLiteral(".IMP")), comprovante);
        if (imprima(cupom, l.descricaoFiscal, comprovante)) {
            TEFDisc_Confirme(g.req);
            if (nsus) *nsus << qMakePair(l.linha, TEFDisc_Campo(QStringLiteral("012-000")));
        } else {
            TEFDisc_NaoConfirme(g.req);
            todas = false;
        }
        TEFDisc_LimpeResposta(g.req, g.resp);
    }
    for (const char* mascara : {"*.NFO", "*.IMP", "*.TEF"}) ApagueArquivosMascara(PastaTEF() + QString::fromLatin1(mascara));
    TEFOcultarMensagem();
    return todas;
}
