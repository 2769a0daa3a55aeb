#include "handheld/impressao_cfe_pos.h"

#include "common/texto.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/comprovante_dfe.h"
#include "handheld/servico_pos.h"

using pagina::Esc;

namespace {

const QString ErroUltimaVenda =
    QStringLiteral("Erro SQL ao localizar última venda de abastecimento realizada por você!");

}  // namespace

void ImpressaoCFePOS::PaginaAguardeImpressao(const QString& codigo, PaginaTerminal& p) {
    p.clear();
    pagina::PaginaRedirecionamento(
        p, QStringLiteral("<p> <br> <p>Localizando a última <br>transação realizada  <br>por você.<br><p>... A G U A R D E ..."),
        s_.config().EnderecoServidorPHP + QStringLiteral("veruzid.php/req?action=main_impCFe@") + codigo, 5);
}

QStringList ImpressaoCFePOS::LinhasImpressao(const QStringList& texto) {
    QStringList linhas;
    for (QString l : texto) {
        l.remove(QStringLiteral("@BOLD")).remove(QStringLiteral("@IDVIA"));
        if (l.startsWith(QLatin1String("@QRCODE")))
            linhas << QStringLiteral("<pre>\\qrcodestart 0 1 ") + Esc(l.mid(7)) + QStringLiteral("\\qrcodeend</pre>");
        else if (l.startsWith(QLatin1String("@BARCODE")))
            linhas << QStringLiteral("<pre>\\barcode 1 ") + Esc(l.mid(8).remove(QLatin1Char(' '))) + QStringLiteral("</pre>");
        else
            linhas << QStringLiteral("<pre>") + Esc(l) + QStringLiteral("</pre>");
    }
    return linhas;
}

bool ImpressaoCFePOS::ImprimaCFeUltimaVenda(const QString& chave, int32_t vendedor, QString& msg, PaginaTerminal& p) {
    SessoesTerminal& sessoes = s_.sessoes();
    const bool logado = !sessoes.VendedorLogado(chave).isEmpty();
    const int32_t daSessao = logado ? TextoToInteiro(sessoes.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU"))) : 0;
    if (vendedor < 1 || (vendedor != daSessao && vendedor != s_.terminais().UltimoVendedorPago(chave))) vendedor = daSessao;
    if (vendedor < 1) {
        msg = QStringLiteral("Vendedor NAO foi informado na etapa anterior!");
        return false;
    }
    int32_t abastecimento = 0;
    {
        Conexao* c = s_.conexaoServidor();
        Transacao t(c);
        t.SomenteLeitura = true;
        Consulta q(c, &t);
        q.definaSQL({QStringLiteral("select COD_ABASTECIMENTO from"), QStringLiteral("VERUZID_ULTAB_VEND where"),
                     QStringLiteral("VENDEDOR_CODPEMU = :VENDEDOR")});
        q.parametro("VENDEDOR", ValorSQL(vendedor));
        if (!q.abra()) {
            msg = ErroUltimaVenda;
            return false;
        }
        if (q.eof()) {
            msg = QStringLiteral("Nenhuma transação<br>realizada por você<br>foi encontrada!");
            return false;
        }
        abastecimento = q.campo(QStringLiteral("COD_ABASTECIMENTO")).inteiro();
    }
    int32_t cupom = 0;
    Valor valor;
    {
        Conexao* a = s_.conexaoAutomacao();
        if (a == nullptr) {
            msg = ErroUltimaVenda;
            return false;
        }
        Transacao t(a);
        t.SomenteLeitura = true;
        for (const char* tabela : {"ABASTECIMENTOS", "ABASTECIMENTOS_HISTORICO"}) {
            Consulta q(a, &t);
            q.definaSQL({QStringLiteral("select CODIGO_CUPOM_BAIXA, VALOR from ") + QLatin1String(tabela),
                         QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
            q.parametro("INDEXFIELD", ValorSQL(abastecimento));
            if (!q.abra()) {
                msg = ErroUltimaVenda;
                return false;
            }
            if (q.eof()) continue;
            cupom = q.campo(QStringLiteral("CODIGO_CUPOM_BAIXA")).inteiro();
            valor = q.campo(QStringLiteral("VALOR")).valor();
            break;
        }
    }
    const QString naoEmitido = QStringLiteral("O abastecimento de<br>R$ ") + ValorToTexto(valor) +
                               QStringLiteral(" ainda NAO<br>teve seu documento<br>fiscal emitido.<br>");
    if (cupom < 1) {
        msg = naoEmitido;
        return false;
    }
    int32_t documento = 0, modelo = 0;
    QString numero;
    {
        Conexao* c = s_.conexaoServidor();
        Transacao t(c);
        t.SomenteLeitura = true;
        Consulta q(c, &t);
        q.definaSQL({QStringLiteral("select INDEXFIELD, NUMERONF, MODELO, STATUS from DFE_MAIN"),
                     QStringLiteral("where INDEXFIELD_CUPOM_MAIN = :CUPOM"), QStringLiteral("and STATUS in (1000, 1001, 1002)")});
        q.parametro("CUPOM", ValorSQL(cupom));
        if (!q.abra()) {
            msg = QStringLiteral("Erro SQL ao ler informações do cupom fiscal vinculado ao abastecimento!");
            return false;
        }
        if (q.eof()) {
            msg = naoEmitido;
            return false;
        }
        documento = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
        numero = q.campo(QStringLiteral("NUMERONF")).texto();
        modelo = q.campo(QStringLiteral("MODELO")).inteiro();
    }
    if (modelo != 59 && modelo != 65) {
        msg = QStringLiteral("O modelo do documento<br>fiscal número ") + Esc(numero) +
              QStringLiteral(",<br>emitido para o abaste<br>cimento, NAO permite<br>impressao via POS!");
        return false;
    }
    // The layout goes with the request: the till's own printing setting is not touched.
    QStringList texto;
    DFe_ImprimaComprovante(ModoComprovanteDFe::Texto, documento, 1, texto,
                           s_.config().TipoDANFECFe == 1 ? 0 : LayoutComprovanteDFe::Resumido, false);
    for (QString& l : texto) l = TireAcentos(l);
    bool vazio = true;
    for (const QString& l : texto) vazio = vazio && l.trimmed().isEmpty();
    if (vazio) {
        msg = naoEmitido;
        return false;
    }
    p.clear();
    pagina::PaginaRedirecionamento(p, QStringLiteral("<br> <p>Imprimindo DANFE<br>do CFe n.") + Esc(numero) + QStringLiteral(".<br>"),
                                   s_.config().EnderecoServidorPHP + QStringLiteral("veruzid.php"), 0);
    p.removeLast();
    p << LinhasImpressao(texto);
    for (int i = 0; i < 8; ++i) p << QStringLiteral("<pre> </pre>");
    pagina::RodapeHTML(p);
    return true;
}
