#include "app/secoes_exportacao.h"

#include "app/historico_config.h"
#include "cash/exportacao/linha_exportacao.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/pacotes.h"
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
