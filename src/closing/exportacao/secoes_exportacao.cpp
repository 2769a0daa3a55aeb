#include "closing/exportacao/secoes_exportacao.h"

#include "data/historico_config.h"
#include "cash/exportacao/linha_exportacao.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/pacotes.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/employees/funcionarios.h"
#include "registry/ponto/ponto.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QStringList linhasCifradas(const QByteArray& bytes) {
    QStringList cifradas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    while (!cifradas.isEmpty() && cifradas.last().isEmpty()) cifradas.removeLast();
    QStringList claras;
    DescriptografeLinhas(cifradas, claras);
    return claras;
}

// The photo at that place of the time clock's package, as lines of codes; none when it cannot
// be taken out.
QStringList linhasFotoPonto(int32_t posicao) {
    QTemporaryDir pasta(caminho(frmMain().PastaTemp.isEmpty() ? QDir::tempPath() : frmMain().PastaTemp,
                                QStringLiteral("PONTO_XXXXXX")));
    if (!pasta.isValid()) return {};
    const QString foto = caminho(pasta.path(), QStringLiteral("FOTO.BIN"));
    const QString texto = caminho(pasta.path(), QStringLiteral("FOTO.TXT"));
    QString nome;
    if (ExtraiaArquivoPacote(posicao, nome, caminho(frmMain().PastaPDV, QStringLiteral("W6169164F.DAT")), foto) < 0 ||
        !ArquivoToTextoCodigos(foto, texto))
        return {};
    QStringList linhas;
    CarregueArquivoTexto(texto, linhas);
    return linhas;
}

}  // namespace

bool ListarHistoricoConfig(int dias, QStringList& linhas) {
    linhas.clear();
    EstadoMain& e = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    if (e.BDServerConectado)
        BD().FB_CriarQueryServer(q, t);
    else if (e.BDLocalConectado)
        BD().FB_CriarQueryLocal(q, t);
    if (!q) return false;
    const Valor desde = DataHoraToSegundos(DiaSerialToData(ReturnDiaSerialHoje() - dias), QStringLiteral("00:00:01"));
    q->definaSQL(QStringLiteral("select INDEXFIELD, FLB, DTH, VOR, NAC, MAC from DOCAUX_TRC where DTH >= :DTH "
                                "order by INDEXFIELD"));
    q->parametro(QStringLiteral("DTH"), desde);
    if (!BD().FB_OpenQuery(*q)) {
        e.BDLog(QStringLiteral("(ListarHistoricoConfig) ") + q->erro().texto(), false);
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        const int32_t codigo = q->campo(QStringLiteral("FLB")).inteiro();
        RegFuncionario f;
        const bool achou = ReturnFuncionario_ByCodigoPemu(codigo, f);
        const QString nome = achou ? QString(f.leia<"NOME">())
                                   : QStringLiteral("(FUNC BD") + QString::number(codigo) +
                                         QString::fromUtf8(" NÃO ENCONTRADO!)");
        const auto linha = [&](const QString& chave, const QString& anterior, const QString& novo) {
            LinhaExportacao l(QStringLiteral("37"));
            l << q->campo(QStringLiteral("INDEXFIELD")).texto() << SegundosToDataHora(q->campo(QStringLiteral("DTH")).valor())
              << nome << (achou ? f.leia<"CODIGOPEMU">() : 0) << q->campo(QStringLiteral("MAC")).texto() << chave
              << anterior << novo;
            return l.texto();
        };
        const QList<AlteracaoConfig> alteracoes = CompararHistoricoConfig(
            linhasCifradas(q->campo(QStringLiteral("VOR")).bytes()), linhasCifradas(q->campo(QStringLiteral("NAC")).bytes()));
        if (alteracoes.isEmpty())
            linhas << linha(QString::fromUtf8("USUARIO APENAS VISUALIZOU AS CONFIGURAÇÕES - NÃO HOUVE ALTERAÇÕES"), {}, {});
        for (const AlteracaoConfig& a : alteracoes)
            linhas << linha(a.secao + QStringLiteral(" > ") + a.chave, a.anterior, a.novo);
    }
    return true;
}

void ExporteRegistrosPonto(QStringList& linhas, int32_t primeiroDia, int32_t ultimoDia) {
    const QString fe{QChar(SeparadorExportacao)};
    for (const RegPonto& p : ListeRegistrosPonto(primeiroDia, ultimoDia)) {
        LinhaExportacao l(QStringLiteral("88"));
        l << p.leia<"DATA">() << p.leia<"HORA">() << p.leia<"FUNCIONARIO">() << p.leia<"TIPO">() << p.leia<"FOTO">()
          << p.leia<"INDEXFIELD">();
        linhas << l.assinada();
        if (p.leia<"FOTO">() < 0) continue;
        for (const QString& codigos : linhasFotoPonto(p.leia<"FOTO">())) linhas << fe + QStringLiteral("89") + fe + codigos;
    }
}

namespace {

// A server query in a read-only transaction; nothing when the server is not connected.
bool consultaServidorSecao(ConsultaPtr& q, TransacaoPtr& t) {
    if (!frmMain().BDServerConectado) return false;
    BD().FB_CriarQueryServer(q, t);
    if (!q || !t) return false;
    t->SomenteLeitura = true;
    return true;
}

QString livreSecao(const Consulta& q, const char* coluna) {
    return ValorToTextoLivre(q.campo(QString::fromLatin1(coluna)).valor());
}
QString textoSecao(const Consulta& q, const char* coluna) { return q.campo(QString::fromLatin1(coluna)).texto(); }
QString aparadoSecao(const Consulta& q, const char* coluna) { return textoSecao(q, coluna).trimmed(); }

}  // namespace

bool ListeControleEncerrantesBD(QStringList& linhas) {
    linhas.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaServidorSecao(q, t)) return false;
    q->definaSQL(QStringList{QStringLiteral("select"), QStringLiteral("  *"), QStringLiteral("from"),
                             QStringLiteral("  PAF_CTRLENC"), QStringLiteral("where"), QStringLiteral("  DATA_HORA >= :DATA"),
                             QStringLiteral("order by INDEXFIELD")});
    q->parametro(QStringLiteral("DATA"),
                 DataHoraToSegundos(SubtraiaDiasData(DiaSerialToData(ReturnDiaSerialHoje()), 30), QStringLiteral("00:00")));
    if (!q->abra()) {
        frmMain().BDLog(QStringLiteral("(ListeControleEncerrantesBD) ") + q->erro().texto(), false);
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        // The check code is stored as text; a text that is no number exports empty.
        bool numero = false;
        const Valor checksum = TextoToValor(aparadoSecao(*q, "CHECKSUM"), &numero);
        LinhaExportacao l(QStringLiteral("42"));
        l << livreSecao(*q, "INDEXFIELD") << livreSecao(*q, "DATA_HORA") << aparadoSecao(*q, "PDV")
          << livreSecao(*q, "BICO") << aparadoSecao(*q, "BOMBA") << livreSecao(*q, "TANQUE")
          << aparadoSecao(*q, "SIGLA_COMB") << aparadoSecao(*q, "HEXA")
          << ValorToTexto3Dec(q->campo(QStringLiteral("ENC_INICIAL")).valor())
          << ValorToTexto3Dec(q->campo(QStringLiteral("ENC_FINAL")).valor())
          << ValorToTexto(q->campo(QStringLiteral("VENDA")).valor())
          << ValorToTexto3Dec(q->campo(QStringLiteral("VOLUME")).valor())
          << ValorToTexto3Dec(q->campo(QStringLiteral("AFERICAO")).valor())
          << (numero ? ValorToTextoLivre(checksum) : QString());
        linhas << l.texto();
    }
    return !linhas.isEmpty();
}

bool ListeTransacoesDotzCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    // Its tables are made only while the programme is on: a station without it has nothing to say.
    if (!frmMain().IntegracaoDotzAtiva) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    if (!consultaServidorSecao(q, t)) return false;
    q->definaSQL(QStringList{
        QStringLiteral("select ZTODINT_MAIN.*, CUPOM_MAIN.NUMERO_COO, ZTODINT_ITENS.TIPO_ITEM, ZTODINT_ITENS.IDENTIFICADOR,"),
        QStringLiteral("  ZTODINT_ITENS.CODIGO_PROMOCAO, ZTODINT_ITENS.QUANTIDADE, ZTODINT_ITENS.TOTAL,"),
        QStringLiteral("  ZTODINT_ITENS.PONTOS_POR_REAL, ZTODINT_ITENS.PONTOS_APURADOS"),
        QStringLiteral("from ZTODINT_MAIN, CUPOM_MAIN, ZTODINT_ITENS"),
        QStringLiteral("where ZTODINT_MAIN.CUPOM_MAIN_ID = CUPOM_MAIN.INDEXFIELD"),
        QStringLiteral("  and ZTODINT_MAIN.INDEXFIELD = ZTODINT_ITENS.ZTODINT_MAIN_ID"),
        QStringLiteral("  and ZTODINT_MAIN.COD_CAIXA = :COD_CAIXA"),
        QStringLiteral("order by ZTODINT_MAIN.INDEXFIELD asc")});
    q->parametro(QStringLiteral("COD_CAIXA"), turno);
    if (!q->abra()) return false;
    QString anterior;
    for (; !q->eof(); q->proximo()) {
        const QString transacao = textoSecao(*q, "INDEXFIELD");
        if (transacao != anterior) {
            anterior = transacao;
            LinhaExportacao l(QStringLiteral("45"));
            l << "00" << transacao << textoSecao(*q, "DATA_HORA") << textoSecao(*q, "ID_PART")
              << textoSecao(*q, "PDV_NAME") << textoSecao(*q, "COD_CAIXA") << aparadoSecao(*q, "VALOR")
              << textoSecao(*q, "QDE") << aparadoSecao(*q, "VENDEDOR_CODPEMU") << aparadoSecao(*q, "NSU")
              << aparadoSecao(*q, "CUPOM_MAIN_ID") << aparadoSecao(*q, "NUMERO_COO") << textoSecao(*q, "CHECKSUM");
            linhas << l.texto();
        }
        LinhaExportacao l(QStringLiteral("45"));
        l << "01" << textoSecao(*q, "TIPO_ITEM") << aparadoSecao(*q, "IDENTIFICADOR")
          << aparadoSecao(*q, "CODIGO_PROMOCAO") << textoSecao(*q, "QUANTIDADE") << textoSecao(*q, "TOTAL")
          << textoSecao(*q, "PONTOS_POR_REAL") << textoSecao(*q, "PONTOS_APURADOS");
        linhas << l.texto();
    }
    return !linhas.isEmpty();
}

bool ExporteDescargas(QStringList& linhas) {
    linhas.clear();
    ConsultaPtr q, qb;
    TransacaoPtr t;
    if (!consultaServidorSecao(q, t)) return false;
    BD().FB_CriarQueryServerNaTransacao(qb, *t);
    q->definaSQL(QStringLiteral("select * from MONITORAMENTODESCARGA_MAIN where DELETED = 'F' and "
                                "DATAINICIAL >= :DATA_15DIAS_ATRAS order by INDEXFIELD"));
    q->parametro(QStringLiteral("DATA_15DIAS_ATRAS"), SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 15));
    if (!q->abra()) {
        frmMain().BDLog(QStringLiteral("(ExporteDescargas) ") + q->erro().texto(), false);
        return false;
    }
    if (q->eof()) return false;
    for (; !q->eof(); q->proximo()) {
        LinhaExportacao l(QStringLiteral("50"));
        l << "0";
        for (const char* c : {"INDEXFIELD", "TANQUE", "DATAINICIAL", "HORAINICIAL", "DATAFINAL", "HORAFINAL",
                              "VOLUMEINICIAL", "VOLUMEFINAL", "VENDASPERIODO", "DESCARGA", "COMBUSTIVEL",
                              "RESPONSAVEL_CODIGOPEMU", "MOTORISTA_CPF", "MOTORISTA_NOME", "PLACA", "CHAVE_NFE",
                              "VOLUME_ESPERADO"})
            l << textoSecao(*q, c);
        linhas << l.texto();
        qb->feche();
        qb->definaSQL(QStringLiteral("select * from MONITORAMENTODESCARGA_BICOS where MNTDESCARGA_MAIN_ID = :ID and "
                                     "DELETED = 'F'"));
        qb->parametro(QStringLiteral("ID"), q->campo(QStringLiteral("INDEXFIELD")).inteiro());
        if (!qb->abra()) continue;
        for (; !qb->eof(); qb->proximo()) {
            LinhaExportacao b(QStringLiteral("50"));
            b << "1";
            for (const char* c : {"MNTDESCARGA_MAIN_ID", "BICOLMC", "TIPOENCERRANTE", "ENCERRANTE", "BICO_CODIGOPEMU"})
                b << textoSecao(*qb, c);
            linhas << b.texto();
        }
    }
    return true;
}
