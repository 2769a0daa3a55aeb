#include "dfe/servidor/reparo_xml_dfe.h"

#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/servidor/proximo_numero_dfe.h"
#include "dfe/spooler/fila_spooler.h"
#include "server/estado_servidor.h"

#include <functional>

namespace {

const QString TituloRefazerXML = QStringLiteral("REFAZER XML NFCE");
constexpr int StatusRejeitadoContingencia = 1003, StatusContingenciaPendente = 1001;

void avisoReparo(const QString& texto, const QString& titulo = TituloRefazerXML) {
    TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, 0, 0, 0);
}

// The whole element `<nome>...</nome>` in `texto` from `de`; false when absent.
bool localizeElementoReparo(const QString& texto, const QString& nome, qsizetype& inicio, qsizetype& fim, qsizetype de = 0) {
    inicio = texto.indexOf(u'<' + nome + u'>', de);
    if (inicio < 0) return false;
    const QString fecha = QStringLiteral("</") + nome + u'>';
    const qsizetype f = texto.indexOf(fecha, inicio);
    if (f < 0) return false;
    fim = f + fecha.size();
    return true;
}

bool layout310Reparo(const QString& xml) {
    QString digitos;
    for (QChar c : DFe_VersaoLayoutXML(xml))
        if (c.isDigit()) digitos += c;
    return digitos == QStringLiteral("310");
}

}  // namespace

QString DFe_ItemXML(const QString& xml, int n, qsizetype* inicio, qsizetype* fim) {
    const qsizetype i = xml.indexOf(QStringLiteral("<det nItem=\"%1\"").arg(n));
    if (i < 0) return {};
    const qsizetype f = xml.indexOf(QLatin1String("</det>"), i);
    if (f < 0) return {};
    if (inicio) *inicio = i;
    if (fim) *fim = f + 6;
    return xml.mid(i, f + 6 - i);
}

QString DFe_ConteudoElementoXML(const QString& xml, const QString& nome) {
    qsizetype i = 0, f = 0;
    if (!localizeElementoReparo(xml, nome, i, f)) return {};
    return xml.mid(i + nome.size() + 2, f - i - 2 * nome.size() - 5);
}

// Each repair works on one item at a time and puts it back where it was.
static void corrijaItensReparo(int quantidade, const QString& gerado, QString& armazenado,
                               const std::function<void(const QString& novo, QString& item)>& corrija) {
    for (int n = 1; n <= quantidade; ++n) {
        const QString novo = DFe_ItemXML(gerado, n);
        qsizetype i = 0, f = 0;
        QString item = DFe_ItemXML(armazenado, n, &i, &f);
        if (novo.isEmpty() || item.isEmpty()) continue;
        corrija(novo, item);
        armazenado.replace(i, f - i, item);
    }
}

void CorrijaNCMCESTItens(int quantidade, const QString& gerado, QString& armazenado) {
    corrijaItensReparo(quantidade, gerado, armazenado, [](const QString& novo, QString& item) {
        qsizetype i = 0, f = 0;
        if (!localizeElementoReparo(item, QStringLiteral("NCM"), i, f)) return;
        QString ncm = QStringLiteral("<NCM>") + DFe_ConteudoElementoXML(novo, QStringLiteral("NCM")) + QStringLiteral("</NCM>");
        const QString cest = DFe_ConteudoElementoXML(novo, QStringLiteral("CEST"));
        if (!cest.isEmpty() && !item.contains(QLatin1String("<CEST>")))
            ncm += QStringLiteral("<CEST>") + cest + QStringLiteral("</CEST>");
        item.replace(i, f - i, ncm);
    });
}

void CorrijaCBenefItens(int quantidade, const QString& gerado, QString& armazenado) {
    corrijaItensReparo(quantidade, gerado, armazenado, [](const QString& novo, QString& item) {
        qsizetype i = 0, f = 0;
        while (localizeElementoReparo(item, QStringLiteral("cBenef"), i, f)) item.remove(i, f - i);
        const QString cBenef = DFe_ConteudoElementoXML(novo, QStringLiteral("cBenef"));
        if (cBenef.isEmpty()) return;
        qsizetype depois = item.indexOf(QLatin1String("</CEST>"));
        if (depois >= 0) depois += 7;
        else if ((depois = item.indexOf(QLatin1String("</NCM>"))) >= 0) depois += 6;
        if (depois >= 0) item.insert(depois, QStringLiteral("<cBenef>") + cBenef + QStringLiteral("</cBenef>"));
    });
}

void CorrijaICMSItens(int quantidade, const QString& gerado, QString& armazenado) {
    // Inside the item only: another item with the same old group keeps its own.
    corrijaItensReparo(quantidade, gerado, armazenado, [](const QString& novo, QString& item) {
        qsizetype i = 0, f = 0;
        if (!localizeElementoReparo(item, QStringLiteral("ICMS"), i, f) || !novo.contains(QLatin1String("<ICMS>"))) return;
        item.replace(i, f - i, QStringLiteral("<ICMS>") + DFe_ConteudoElementoXML(novo, QStringLiteral("ICMS")) +
                                   QStringLiteral("</ICMS>"));
    });
}

QString RenumereItensXMLDFe(const QString& xml, int quantidade) {
    QString r = xml;
    int m = 1;
    for (int n = 1; m <= quantidade && n < 99; ++n) {
        qsizetype i = 0;
        if (DFe_ItemXML(r, n, &i).isEmpty()) continue;
        const QString antigo = QStringLiteral("<det nItem=\"%1\"").arg(n);
        r.replace(i, antigo.size(), QStringLiteral("<det nItem=\"%1\"").arg(m));
        ++m;
    }
    return r;
}

struct ReparoXMLDFe::Documento {
    int32_t id = 0, serie = 0, numero = 0, status = 0, modelo = 0, tpEmis = 0, cupom = 0;
    QString chave, xml, mensagem;
    QDateTime solicitacao;
};

namespace {

const QString ColunasReparo = QStringLiteral(
    "CHAVE_ACESSO, INDEXFIELD, SERIE, NUMERONF, STATUS, MODELO, TP_EMIS, XML_PEDIDO, SOLICITACAO_DATAHORA, "
    "INDEXFIELD_CUPOM_MAIN, MENSAGEM_ERRO");

}  // namespace

static void leiaLinhaReparo(const Consulta& q, int32_t& id, int32_t& serie, int32_t& numero, int32_t& status,
                            int32_t& modelo, int32_t& tpEmis, int32_t& cupom, QString& chave, QString& xml,
                            QString& mensagem, QDateTime& solicitacao) {
    chave = q.campo(QStringLiteral("CHAVE_ACESSO")).texto();
    id = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
    serie = q.campo(QStringLiteral("SERIE")).inteiro();
    numero = q.campo(QStringLiteral("NUMERONF")).inteiro();
    status = q.campo(QStringLiteral("STATUS")).inteiro();
    modelo = q.campo(QStringLiteral("MODELO")).inteiro();
    tpEmis = q.campo(QStringLiteral("TP_EMIS")).inteiro();
    xml = DFe_TextoXML(q.campo(QStringLiteral("XML_PEDIDO")).bytes());
    solicitacao = q.campo(QStringLiteral("SOLICITACAO_DATAHORA")).dataHora();
    cupom = q.campo(QStringLiteral("INDEXFIELD_CUPOM_MAIN")).inteiro();
    mensagem = q.campo(QStringLiteral("MENSAGEM_ERRO")).texto();
}

bool ReparoXMLDFe::RefazerXmlNfceDblClick() {
    if (!frmMain().ModoNFCe()) return false;
    Tipo = 0;
    tipoChange();
    CodFuncionario.clear();
    Senha.clear();
    PainelVisivel = true;
    estadoServidor().PainelModalAberto = true;
    return true;
}

void ReparoXMLDFe::tipoChange() {
    IndexField = QStringLiteral("0");
    IndexVisivel = Tipo == 1;
}

void ReparoXMLDFe::btnCancelarClick() {
    PainelVisivel = false;
    Senha.clear();
    estadoServidor().PainelModalAberto = false;
}

void ReparoXMLDFe::btnRegistrarClick() {
    QString nome, erro;
    const bool autorizado = AutorizeFerramentaDFe(CodFuncionario, Senha, nome, erro);
    Senha.clear();
    if (!autorizado) {
        frmMain().GravarLogNomeado(QString::fromLatin1(LogRefazerXML),
                                   ReturnNomeComputador() + QStringLiteral(" - INDEXFIELD_DFE : ") +
                                       QStringLiteral("SENHA INVÁLIDA PARA REFAZER O XML DA DFE INDEXFIELD: ") + IndexField +
                                       QStringLiteral(" (FUNCIONÁRIO ") + CodFuncionario.trimmed() +
                                       (nome.isEmpty() ? QString() : QStringLiteral(" - ") + nome) + QStringLiteral(": ") +
                                       erro + u')');
        avisoReparo(erro);
        return;
    }
    frmMain().GravarLogNomeado(QString::fromLatin1(LogRefazerXML),
                               ReturnNomeComputador() + QStringLiteral(" - CORREÇÃO %1 INDEXFIELD %2 POR ").arg(Tipo).arg(IndexField) +
                                   CodFuncionario.trimmed() + QStringLiteral(" - ") + nome);
    if (Tipo == 0) RenumereItensXML();
    else if (Tipo == 1) {
        if (RefazerXML(IndexField.trimmed().toInt(), 9, TipoDFe::NFCe)) avisoReparo(QStringLiteral("Alteração realizada com sucesso!"));
    } else if (Tipo == 2) CorrijaCBenefMotDeson();
}

int ReparoXMLDFe::ConteItensValidos(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select count(*) as QDE from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CUPOM "
                                "and TIPOITEM <> '4' and CANCELADO = 'F'"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (!BD().FB_OpenQuery(*q)) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rErro SQL ao consultar a nota na tabela CUPOM_ITENS!"),
                    QStringLiteral("REFAZER XML NFe"));
        return 0;
    }
    return q->eof() ? 0 : q->campo(QStringLiteral("QDE")).inteiro();
}

bool ReparoXMLDFe::regenere(const Documento& d, int tipo, int tpEmis, int n, QString& gerado) {
    Q_UNUSED(n);
    PedidoXMLDFe p;
    p.tipo = tipo;
    p.tpEmis = tpEmis;
    p.cupom = d.cupom;
    p.serie = d.serie;
    p.entradaContingencia = d.solicitacao;
    p.linhaAdicional = QStringLiteral("infNFe.infAdic.infCpl=") + DFe_ConteudoElementoXML(d.xml, QStringLiteral("infCpl"));
    p.usarLinhaAdicional = true;
    QString chave, erro;
    gerado.clear();
    DFe_GereXMLDocumento(p, chave, erro, gerado);
    if (erro.isEmpty() && gerado.isEmpty()) erro = QStringLiteral("o XML do cupom não pôde ser gerado.");
    if (!erro.isEmpty()) {
        DFe_GraveLog(QStringLiteral("SERVIDOR"), QStringLiteral("(TfrmServer_Main.RefazerXML)") + erro.left(255));
        avisoReparo(QStringLiteral("ATENÇÃO\r\r") + erro.left(255));
        return false;
    }
    return true;
}

bool ReparoXMLDFe::assineEGrave(const Documento& d, QString xml, const QString& titulo) {
    // The old signature and the QR code made from it go; the library signs the infNFe again and
    // makes the QR code from the new digest.
    const qsizetype assinatura = xml.indexOf(QLatin1String("<Signature"));
    if (assinatura >= 0) xml.truncate(assinatura);
    else if (const qsizetype fim = xml.lastIndexOf(QLatin1String("</NFe>")); fim >= 0) xml.truncate(fim);
    qsizetype i = 0, f = 0;
    if (localizeElementoReparo(xml, QStringLiteral("infNFeSupl"), i, f)) xml.remove(i, f - i);
    xml = xml.trimmed() + QStringLiteral("</NFe>");

    QString assinado, erro;
    if (!NFCe_AssineXML(DFe_TipoDoModelo(d.modelo), xml, assinado, erro)) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rErro ao tentar assinar o XML! ") + erro, titulo);
        return false;
    }
    if (bibliotecaDFe().ReturnDadosXml(assinado).isEmpty()) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rNão foi possível ler os dados do XML!"), titulo);
        return false;
    }

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("delete from DFE_HISTORICO_REJEICAO where INDEXFIELD_DFE_MAIN = :INDEXFIELD_DFE_MAIN"));
    q->parametro(QStringLiteral("INDEXFIELD_DFE_MAIN"), d.id);
    bool ok = q->execute();
    int linhas = 0;
    if (ok) {
        // Only the row still rejected: one the spooler issued or changed meanwhile keeps its XML.
        q->definaSQL(QStringLiteral("update DFE_MAIN set XML_PEDIDO = :XML_PEDIDO, STATUS = :STATUS "
                                    "where INDEXFIELD = :INDEXFIELD and STATUS = :STATUS_REJEITADO"));
        q->parametro(QStringLiteral("XML_PEDIDO"), DFe_BytesXML(assinado));
        q->parametro(QStringLiteral("STATUS"), StatusContingenciaPendente);
        q->parametro(QStringLiteral("INDEXFIELD"), d.id);
        q->parametro(QStringLiteral("STATUS_REJEITADO"), StatusRejeitadoContingencia);
        ok = q->execute();
        linhas = ok ? q->linhasAfetadas() : 0;
    }
    if (!ok || linhas != 1) {
        t->desfaca();
        avisoReparo(ok ? QStringLiteral("ATENÇÃO\r\rO documento não está mais rejeitado (STATUS 1003): nada foi alterado.")
                       : QStringLiteral("ATENÇÃO\r\rROLLBACK! Erro ao tentar gravar as informações no banco de dados!"),
                    titulo);
        return false;
    }
    if (!t->confirme()) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rROLLBACK! Erro ao tentar gravar as informações no banco de dados!"), titulo);
        return false;
    }
    DFe_GraveLogDebug(d.id, QStringLiteral("(ReparoXML) XML refeito e assinado novamente; STATUS 1003 -> 1001"));
    return true;
}

bool ReparoXMLDFe::leiaDocumento(int32_t id, Documento& d) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select ") + ColunasReparo +
                 QStringLiteral(" from DFE_MAIN where (INDEXFIELD = :INDEXFIELD) AND (TP_EMIS = :TP_EMIS) AND (STATUS = :STATUS) "
                                "AND (INDEXFIELD_CUPOM_MAIN > :INDEXFIELD_CUPOM_MAIN) AND (SERIE > :SERIE) "
                                "AND (CHAVE_ACESSO <> :CHAVE_ACESSO)"));
    q->parametro(QStringLiteral("INDEXFIELD"), id);
    q->parametro(QStringLiteral("TP_EMIS"), 9);
    q->parametro(QStringLiteral("STATUS"), StatusRejeitadoContingencia);
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), 0);
    q->parametro(QStringLiteral("SERIE"), 0);
    q->parametro(QStringLiteral("CHAVE_ACESSO"), QString());
    if (!BD().FB_OpenQuery(*q)) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rErro SQL ao consultar a nota na tabela DFE_MAIN!"));
        return false;
    }
    if (q->eof()) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rNão foi possível consultar a nota na tabela DFE_MAIN.\r\r"
                                   "Verifique se o indexfield está correto e se o STATUS é 1003!"));
        return false;
    }
    leiaLinhaReparo(*q, d.id, d.serie, d.numero, d.status, d.modelo, d.tpEmis, d.cupom, d.chave, d.xml, d.mensagem,
                    d.solicitacao);
    return !d.chave.trimmed().isEmpty();
}

bool ReparoXMLDFe::RefazerXML(int32_t id, int n, int tipo) {
    Documento d;
    if (!leiaDocumento(id, d)) return false;
    const int itens = ConteItensValidos(d.cupom);
    if (layout310Reparo(d.xml)) {
        avisoReparo(QStringLiteral("ATENÇÃO\r\rFerramenta disponível apenas na versão da nota 4.00!"));
        return false;
    }
    QString gerado;
    if (!regenere(d, tipo, 9, n, gerado)) return false;
    QString xml = d.xml;
    CorrijaNCMCESTItens(itens, gerado, xml);
    const QString total = DFe_ConteudoElementoXML(gerado, QStringLiteral("total"));
    xml.replace(QLatin1String("<total><ICMSTot/></total>"), QStringLiteral("<total>") + total + QStringLiteral("</total>"));
    xml.replace(QLatin1String("<pag/>"),
                QStringLiteral("<pag>") + DFe_ConteudoElementoXML(gerado, QStringLiteral("pag")) + QStringLiteral("</pag>"));
    const QString vPag = DFe_ConteudoElementoXML(gerado, QStringLiteral("vPag"));
    if (!vPag.isEmpty())
        xml.replace(QStringLiteral("<vPag>") + vPag + QStringLiteral("</vPag>"),
                    QStringLiteral("<vPag>") + DFe_ConteudoElementoXML(gerado, QStringLiteral("vNF")) + QStringLiteral("</vPag>"));
    return assineEGrave(d, xml, TituloRefazerXML);
}

void ReparoXMLDFe::RenumereItensXML() {
    const QString titulo = QStringLiteral("REFAZER TAGs DE ITENS NFCE");
    QList<Documento> docs;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select first 100 ") + ColunasReparo +
                     QStringLiteral(" from DFE_MAIN where (STATUS = :STATUS) order by INDEXFIELD"));
        q->parametro(QStringLiteral("STATUS"), StatusRejeitadoContingencia);
        if (!BD().FB_OpenQuery(*q)) {
            avisoReparo(QStringLiteral("ATENÇÃO\r\rErro SQL ao consultar a notas na tabela DFE_MAIN!"), titulo);
            return;
        }
        for (; !q->eof(); q->proximo()) {
            Documento d;
            leiaLinhaReparo(*q, d.id, d.serie, d.numero, d.status, d.modelo, d.tpEmis, d.cupom, d.chave, d.xml, d.mensagem,
                            d.solicitacao);
            docs << d;
        }
    }
    for (const Documento& d : docs) {
        if (d.cupom <= 0 || d.xml.trimmed().isEmpty() || layout310Reparo(d.xml)) continue;
        const int itens = ConteItensValidos(d.cupom);
        if (itens <= 0) continue;
        assineEGrave(d, RenumereItensXMLDFe(d.xml, itens), titulo);
    }
}

bool ReparoXMLDFe::CorrijaCBenefMotDeson() {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Processando as notas pendentes, aguarde..."));
    QList<Documento> docs;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select ") + ColunasReparo +
                     QStringLiteral(" from DFE_MAIN where (STATUS = :STATUS) and MODELO in (55, 65) order by INDEXFIELD"));
        q->parametro(QStringLiteral("STATUS"), StatusRejeitadoContingencia);
        const bool lido = BD().FB_OpenQuery(*q);
        for (; lido && !q->eof(); q->proximo()) {
            Documento d;
            leiaLinhaReparo(*q, d.id, d.serie, d.numero, d.status, d.modelo, d.tpEmis, d.cupom, d.chave, d.xml, d.mensagem,
                            d.solicitacao);
            docs << d;
        }
        if (!lido || docs.isEmpty()) {
            m.ProcessandoFechar();
            avisoReparo(lido ? QStringLiteral("\r\rNenhuma nota foi encontrada para realizar a correção.")
                             : QStringLiteral("ATENÇÃO\r\rErro SQL ao consultar a nota na tabela DFE_MAIN!"));
            return false;
        }
    }
    for (int r = 0; r < docs.size(); ++r) {
        const Documento& d = docs[r];
        if (d.cupom > 0 && !d.xml.trimmed().isEmpty()) {
            const int itens = ConteItensValidos(d.cupom);
            QString gerado;
            if (layout310Reparo(d.xml))
                avisoReparo(QStringLiteral("ATENÇÃO\r\rFerramenta disponível apenas na versão da nota 4.00!"));
            else if (regenere(d, DFe_TipoDoModelo(d.modelo), d.tpEmis, 1, gerado)) {
                QString xml = d.xml;
                CorrijaCBenefItens(itens, gerado, xml);
                CorrijaICMSItens(itens, gerado, xml);
                qsizetype i = 0, f = 0;
                if (localizeElementoReparo(xml, QStringLiteral("total"), i, f))
                    xml.replace(i, f - i, QStringLiteral("<total>") + DFe_ConteudoElementoXML(gerado, QStringLiteral("total")) +
                                              QStringLiteral("</total>"));
                assineEGrave(d, xml, TituloRefazerXML);
            }
        }
        m.ProcessandoProgresso((r + 1) * 100 / docs.size());
    }
    PainelVisivel = false;
    estadoServidor().PainelModalAberto = false;
    m.ProcessandoFechar();
    avisoReparo(QStringLiteral("Processo finalizado com sucesso"));
    return true;
}
