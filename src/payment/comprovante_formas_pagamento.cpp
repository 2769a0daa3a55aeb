#include "payment/comprovante_formas_pagamento.h"

#include "registry/cheques/arquivo_cheques.h"
#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "printers/impfiscal.h"
#include "registry/formas/formas_pagamento.h"

#include <QVector>

namespace {

constexpr int LarguraComprovanteFormas = 48;

struct LinhaPgtoCupom {
    int32_t forma = 0;
    int32_t codigoPemu = 0;
    Valor valor;
    QString dadosAdicionais;
};

QVector<LinhaPgtoCupom> leiaPagamentosCupom(int32_t chave) {
    QVector<LinhaPgtoCupom> linhas;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN order by SEQ"));
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), chave);
    if (!BD().FB_OpenQuery(*q)) return linhas;
    for (; !q->eof(); q->proximo())
        linhas << LinhaPgtoCupom{q->campo(QStringLiteral("FORMAPG_COD")).inteiro(),
                                 q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro(),
                                 q->campo(QStringLiteral("VALOR")).valor(),
                                 q->campo(QStringLiteral("DADOS_ADICIONAIS")).texto()};
    return linhas;
}

QString nomeForma(int32_t codigoPemu, RegFormaPagamento& forma, bool& achada) {
    achada = ReturnFormaPagamento_ByCodigoPemu(codigoPemu, forma) && !forma.leia<"DELETED">();
    switch (codigoPemu) {
    case 1000: return QStringLiteral("VALE-CLIENTE");
    case 1001: return QStringLiteral("VALE-FRETE");
    case 1002: return QStringLiteral("VALE-COMPRAS");
    default: return achada ? forma.leia<"DESCRICAO">() : QString();
    }
}

QString detalhesCheque(const QString& cpf, const QString& banco, const QString& agencia, const QString& conta,
                       const QString& numero, const QString& nome) {
    return QStringLiteral("CPF: ") + cpf + QStringLiteral(", BANCO: ") + banco + QStringLiteral(", AGÊNCIA: ") + agencia +
           QStringLiteral(", C/C: ") + conta + QStringLiteral(", CHEQUE: ") + numero + QStringLiteral(", NOME: ") + nome;
}

// The text broken into lines of the receipt's width.
QStringList quebre(const QString& texto) {
    QStringList l;
    for (int i = 0; i < texto.size(); i += LarguraComprovanteFormas) l << texto.mid(i, LarguraComprovanteFormas);
    return l;
}

QStringList opcaoComprovante() {
    // A new copy in the share folder becomes the working copy first.
    return CarregueArquivoOpcoes(QStringLiteral("WC6169060.PEMU")).linhas;
}

}  // namespace

QStringList LinhasComprovanteFormasPagamento(int32_t chave, Valor total) {
    const QVector<LinhaPgtoCupom> pagamentos = leiaPagamentosCupom(chave);
    if (pagamentos.isEmpty()) return {};
    QStringList l;
    l << AlinheTextoEsquerda(QStringLiteral("FORMA DE PGTO"), 34) + AlinheTextoDireita(QStringLiteral("VALOR R$"), 14);
    l << AlinheTextoEsquerda(QStringLiteral("DADOS ADICIONAIS"), LarguraComprovanteFormas);
    l << QString(LarguraComprovanteFormas, u'-');
    // Each cheque of the station file told once, against the line of its form.
    QList<RegChequePDV> cheques = ChequesDoDocumento(chave);
    Valor soma;
    for (const LinhaPgtoCupom& p : pagamentos) {
        soma += p.valor;
        RegFormaPagamento forma;
        bool achada = false;
        const QString nome = nomeForma(p.codigoPemu, forma, achada);
        l << AlinheTextoEsquerda(nome, 34) + AlinheTextoDireita(ValorToTextoMilhar(2, p.valor), 14);
        const int tipo = achada ? forma.leia<"TIPO">() : 0;
        if (tipo == 2 || tipo == 3) {
            QString detalhes;
            int usado = -1;
            for (int i = 0; i < cheques.size() && usado < 0; ++i)
                if (cheques[i].leia<"FORMA_PAGAMENTO">() == p.forma) usado = i;
            if (usado >= 0) {
                const RegChequePDV c = cheques.takeAt(usado);
                const QString cmc = c.leia<"CHAVE_CHEQUE">();
                detalhes = detalhesCheque(FormateCPFCNPJInt64(c.leia<"CPFCNPJ">()), cmc.mid(0, 3), cmc.mid(3, 4),
                                          cmc.mid(7, 10), cmc.mid(17, 6), c.leia<"NOME">());
            } else {
                QStringList campos;
                SepareCampos(DelimitadorCampos, p.dadosAdicionais, campos);
                if (campos.size() >= 7)
                    detalhes = detalhesCheque(campos[0], campos[1], campos[2], campos[3], campos[4], campos[6]);
            }
            l << quebre(detalhes);
        }
        l << QString();
    }
    if (soma > total)
        l << AlinheTextoEsquerda(QStringLiteral("TROCO R$"), 34) + AlinheTextoDireita(ValorToTextoMilhar(2, soma - total), 14);
    return l;
}

void ImprimaComprovanteFormasPagamento(int32_t chave, const std::function<std::optional<Valor>()>& totalCupom) {
    const QStringList opcao = opcaoComprovante();
    if (opcao.value(0).trimmed() != QLatin1String("T")) return;
    const std::optional<Valor> lido = totalCupom();
    if (!lido) return;
    const Valor total = *lido;
    const QVector<LinhaPgtoCupom> pagamentos = leiaPagamentosCupom(chave);
    if (pagamentos.isEmpty()) return;
    bool semPergunta = false;
    for (const LinhaPgtoCupom& p : pagamentos)
        semPergunta = semPergunta || opcao.value(1).contains(DelimitadorCampos + QString::number(p.codigoPemu) + DelimitadorCampos);
    if (!semPergunta &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Via adicional"),
                                         QStringLiteral("Deseja imprimir uma via adicional com informações das formas de "
                                                        "pagamento utilizadas?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Lendo formas de pagamentos do cupom fiscal, aguarde..."));
    const QStringList linhas = LinhasComprovanteFormasPagamento(chave, total);
    m.ProcessandoFechar();
    m.MostrarStatus(QStringLiteral("Imprimindo comprovante formas de pagamento utilizadas no cupom fiscal, aguarde..."));
    QString mensagem;
    const uint16_t r = ImprimaRelatorioGerencial(uint16_t(m.PortaECF), linhas, 1, mensagem);
    m.MostrarStatus(QString());
    if (r != 0 && m.PortaECF > 0) ImpFiscal_MostraErro(r);
}
