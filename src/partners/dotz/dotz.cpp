#include "partners/dotz/dotz.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/bd.h"
#include "data/records/layouts_bicos.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/nozzles/bicos.h"

namespace {

const QString Padrao = QStringLiteral("PADRÃO");

void informacao(const QString& texto) { TfrmMyTimerDialog::MostreInformacao(texto); }

}  // namespace

OpcoesDotz& opcoesDotz() {
    static OpcoesDotz o;
    return o;
}

OpcoesDotz LeiaOpcoesDotz(const QStringList& linhas) {
    OpcoesDotz o;
    // Without the audit key the audit is off; only a missing file keeps it on.
    o.DotzNaoPontuarCorrentistas = false;
    const QString regra = QStringLiteral("REGRA_COMBUSTIVEL=");
    for (const QString& bruta : linhas) {
        const QString l = bruta.trimmed();
        const auto valor = [&l](const char* chave) -> std::optional<QString> {
            const QString k = QString::fromLatin1(chave);
            if (!l.startsWith(k, Qt::CaseInsensitive)) return std::nullopt;
            return l.mid(k.size()).trimmed();
        };
        if (auto v = valor("OP77_DOTz_Ativo=")) o.DotzAtivo = *v == QLatin1String("T");
        else if (auto v = valor("OP77_DOTz_RegraPontoPorReal=")) o.DotzReaisPorPonto = TextoToValor(*v);
        else if (auto v = valor("OP77_DOTz_CodigoDaPromocao=")) o.DotzCodigoPromocao = v->left(10);
        else if (auto v = valor("OP77_DOTz_Auditoria_NaoPermitirPontuacaoDeCorrentistas="))
            o.DotzNaoPontuarCorrentistas = *v == QLatin1String("T");
        else if (auto v = valor("OP77_DOTz_Auditoria_PontuacaoMaximaPorTransacao=")) o.DotzPontuacaoMaxima = TextoToInteiro(*v);
        else if (l.toUpper().startsWith(regra)) {
            const QStringList partes = l.toUpper().mid(regra.size()).split(u'|');
            const QString sigla = partes.value(0).trimmed(), reais = partes.value(1).trimmed();
            if (!sigla.isEmpty() && !reais.isEmpty())
                o.regras << OpcoesDotz::Regra{sigla, TextoToValor(reais), partes.value(2).trimmed().left(10)};
        }
    }
    return o;
}

bool CarregueOpcoesDotz() {
    LeituraOpcoes l;
    if (!frmMain().PastaDados.isEmpty()) l = CarregueArquivoOpcoes(QString::fromLatin1(ArquivoOpcoesDotz));
    opcoesDotz() = l.lido() ? LeiaOpcoesDotz(l.linhas) : OpcoesDotz();
    return opcoesDotz().DotzAtivo;
}

int64_t ApureDotzItens(const QList<ItemDotz>& itens, const OpcoesDotz& opcoes, QList<GrupoDotz>& grupos) {
    grupos.clear();
    int64_t total = 0;
    for (const ItemDotz& i : itens) {
        qsizetype k = 0;
        while (k < grupos.size() && !(grupos[k].tipoItem == i.tipoItem && grupos[k].nome == i.grupo)) ++k;
        if (k == grupos.size()) {
            GrupoDotz g;
            g.tipoItem = i.tipoItem;
            g.nome = i.grupo;
            g.reaisPorPonto = opcoes.DotzReaisPorPonto;
            g.codigoPromocao = opcoes.DotzCodigoPromocao;
            for (const OpcoesDotz::Regra& r : opcoes.regras)
                if (r.sigla == i.grupo.toUpper()) {
                    g.reaisPorPonto = r.reaisPorPonto;
                    g.codigoPromocao = r.codigoPromocao;
                    break;
                }
            grupos << g;
        }
        GrupoDotz& g = grupos[k];
        // Each item's dotz cut on their own: R$ 9,99 at R$ 1,00 a dotz earns 9.
        const int64_t dotz = g.reaisPorPonto.bruto() > 0 ? i.total.bruto() / g.reaisPorPonto.bruto() : 0;
        g.quantidade = g.quantidade + i.quantidade;
        g.total = g.total + i.total;
        g.dotz += dotz;
        total += dotz;
    }
    return itens.isEmpty() ? 0 : total;
}

int64_t ApureDotz(int32_t chaveCupom, QList<GrupoDotz>& grupos) {
    grupos.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return 0;
    q->definaSQL({QStringLiteral("select TIPOITEM, BICO_COD, QUANTIDADE, TOTAL"), QStringLiteral("from CUPOM_ITENS "),
                  QStringLiteral("where (INDEXFIELD_CUPOM_MAIN = :CHAVE) and (CANCELADO='F') "),
                  QStringLiteral("order by NUMERO_ITEM ASC")});
    q->parametro(QStringLiteral("CHAVE"), chaveCupom);
    if (!q->abra()) return 0;
    QList<ItemDotz> itens;
    for (; !q->eof(); q->proximo()) {
        ItemDotz i;
        i.tipoItem = q->campo(QStringLiteral("TIPOITEM")).inteiro();
        i.grupo = Padrao;
        RegBico bico;
        if (i.tipoItem == 1 && ReturnBico_ByIndex(q->campo(QStringLiteral("BICO_COD")).inteiro(), bico))
            i.grupo = bico.leia<"SiglaTanque">().trimmed();
        i.quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        i.total = q->campo(QStringLiteral("TOTAL")).valor();
        itens << i;
    }
    return ApureDotzItens(itens, opcoesDotz(), grupos);
}

QString LinhaGrupoDotz(const GrupoDotz& g) {
    return JunteCamposDelimitados(DelimitadorCampos, {QString::number(g.tipoItem), g.nome, g.codigoPromocao,
                                                      ValorToTexto(g.quantidade), ValorToTexto(g.total),
                                                      ValorToTexto(g.reaisPorPonto), QString::number(g.dotz)});
}

QString DicaDotz(const QList<GrupoDotz>& grupos) {
    QString dica = QStringLiteral("DOTz x R$:\r");
    for (const GrupoDotz& g : grupos)
        if (g.total.bruto() > 0)
            dica += g.nome + QStringLiteral(": 1 dotz a cada R$ ") + ValorToTexto(g.reaisPorPonto) + QStringLiteral(" (R$ ") +
                    ValorToTexto(g.total) + QStringLiteral(" = ") + QString::number(g.dotz) + QStringLiteral(" dotz)\r");
    return dica;
}

QString NSUDotz(int32_t vendedorCodigo, int32_t indice, Valor segundos) {
    return IntToStrZeros(3, vendedorCodigo) + u'.' + QString::number(indice) + u'.' +
           ReturnSoDigitos(SegundosToDataHora(segundos));
}

QString ChecksumDotz(int32_t indice, Valor segundos, const QString& identificacao, int64_t dotz, const QString& nsu) {
    return DeriveCodigoParceiroFidelidade(QString::number(indice) + ValorToTextoLivre(segundos) + identificacao +
                                          ValorToTexto(Valor::deInteiro(dotz)) + nsu);
}

int32_t GraveTransacaoDotz(const TransacaoDotz& d, int largura, QStringList& comprovante) {
    comprovante.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q || !t->inicie()) return 0;
    const auto falhe = [&](const QString& mensagem) {
        if (!mensagem.isEmpty()) MostreErro(mensagem);
        t->desfaca();
        return 0;
    };
    const int32_t indice = BD().FB_ProximoGenID(*q, QStringLiteral("ZTODINT_G1"));
    if (indice <= 0) return falhe({});
    const Valor agora = ReturnSegundosAgora();
    const QString nsu = NSUDotz(d.vendedorCodigo, indice, agora);
    q->definaSQL({QStringLiteral("insert into ZTODINT_MAIN"),
                  QStringLiteral("(INDEXFIELD, DATA_HORA, ID_PART, PDV_NAME, COD_CAIXA, VALOR, QDE, VENDEDOR_CODPEMU, "
                                 "CUPOM_MAIN_ID, NSU, CHECKSUM)"),
                  QStringLiteral("values"),
                  QStringLiteral("(:INDEXFIELD, :DATA_HORA, :ID_PART, :PDV_NAME, :COD_CAIXA, :VALOR, :QDE, :VENDEDOR_CODPEMU, "
                                 ":CUPOM_MAIN_ID, :NSU, :CHECKSUM)")});
    q->parametro(QStringLiteral("INDEXFIELD"), indice);
    q->parametro(QStringLiteral("DATA_HORA"), agora.parteInteira());
    q->parametro(QStringLiteral("ID_PART"), d.identificacao.left(20));
    q->parametro(QStringLiteral("PDV_NAME"), frmMain().NomeMaquina.left(20));
    q->parametro(QStringLiteral("COD_CAIXA"), d.caixa);
    q->parametro(QStringLiteral("VALOR"), d.valor);
    q->parametro(QStringLiteral("QDE"), Valor::deInteiro(d.dotz));
    q->parametro(QStringLiteral("VENDEDOR_CODPEMU"), d.vendedorPemu);
    q->parametro(QStringLiteral("CUPOM_MAIN_ID"), d.chaveCupom);
    q->parametro(QStringLiteral("NSU"), nsu);
    q->parametro(QStringLiteral("CHECKSUM"), ChecksumDotz(indice, agora, d.identificacao, d.dotz, nsu).left(16));
    const QString erroSQL = QStringLiteral("Erro SQL na inclusão de novo registro!");
    if (!q->execute()) return falhe(erroSQL);
    // A transaction without its groups is never left behind.
    if (d.grupos.isEmpty()) return falhe({});
    for (const GrupoDotz& g : d.grupos) {
        q->definaSQL({QStringLiteral("insert into ZTODINT_ITENS"),
                      QStringLiteral("(ZTODINT_MAIN_ID, TIPO_ITEM, IDENTIFICADOR, CODIGO_PROMOCAO, QUANTIDADE, TOTAL, "
                                     "PONTOS_POR_REAL, PONTOS_APURADOS)"),
                      QStringLiteral("values"),
                      QStringLiteral("(:ZTODINT_MAIN_ID, :TIPO_ITEM, :IDENTIFICADOR, :CODIGO_PROMOCAO, :QUANTIDADE, :TOTAL, "
                                     ":PONTOS_POR_REAL, :PONTOS_APURADOS)")});
        q->parametro(QStringLiteral("ZTODINT_MAIN_ID"), indice);
        q->parametro(QStringLiteral("TIPO_ITEM"), QString::number(g.tipoItem));
        q->parametro(QStringLiteral("IDENTIFICADOR"), g.nome.left(20));
        q->parametro(QStringLiteral("CODIGO_PROMOCAO"), g.codigoPromocao.left(10));
        q->parametro(QStringLiteral("QUANTIDADE"), g.quantidade);
        q->parametro(QStringLiteral("TOTAL"), g.total);
        q->parametro(QStringLiteral("PONTOS_POR_REAL"), g.reaisPorPonto);
        q->parametro(QStringLiteral("PONTOS_APURADOS"), int32_t(g.dotz));
        if (!q->execute()) return falhe(erroSQL);
    }
    const QString branca(largura, u' ');
    comprovante << CentralizeTexto(QStringLiteral("DOTZ"), largura)
                << CentralizeTexto(QStringLiteral("COMPROVANTE DE TRANSAÇÃO"), largura) << branca << branca
                << CentralizeTexto(QStringLiteral("VOCÊ GANHOU ") + QString::number(d.dotz) + QStringLiteral(" DOTZ NESTA COMPRA!"),
                                   largura)
                << branca << branca << CentralizeTexto(QStringLiteral("NSU ") + nsu, largura) << branca << branca;
    if (!t->confirme()) {
        comprovante.clear();
        return falhe(QStringLiteral("Erro de execução de sentença SQL na tabela \"REP_APURACAO\" NÃO foi executado!\r"
                                    "Entre em contato com a Pemu Sistemas para maiores informações"));
    }
    return indice;
}

bool TransacaoDotzRegistrada(int32_t chaveCupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral("select first 1 INDEXFIELD from ZTODINT_MAIN where CUPOM_MAIN_ID = :C"));
    q->parametro(QStringLiteral("C"), chaveCupom);
    return q->abra() && !q->eof();
}
