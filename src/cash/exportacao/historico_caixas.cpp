#include "cash/exportacao/historico_caixas.h"

#include "cash/movimentos/sangrias.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/copia_arquivo.h"
#include "common/estado.h"
#include "common/valores.h"

#include <QDir>
#include <QFile>

namespace {

QStringList nomesPastaHistorico(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

// The day of a DDMMYYYY text; 0 when it is not one.
int32_t diaDoTexto(const QString& texto) {
    if (texto.size() != 8 || !SoDigitos(texto)) return 0;
    const QString data = texto.left(2) + QLatin1Char('/') + texto.mid(2, 2) + QLatin1Char('/') + texto.mid(4);
    return DataValida(data) ? DataToDiaSerial(data) : 0;
}

// The day of a name in the shared and history folders: its first eight characters.
int32_t diaDoNomeShare(const QString& nome) { return diaDoTexto(nome.left(8)); }

// In the cloud folder: the part before the last point.
int32_t diaDoNomeNuvem(const QString& nome) {
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    return diaDoTexto(ponto < 0 ? nome : nome.left(ponto));
}

void progressoHistorico(bool mostrar, int posicao, int total) {
    if (mostrar && total > 0) frmMain().ProcessandoProgresso((posicao + 1) * 100 / total);
}

}  // namespace

ConfigExportacaoCaixa& configExportacaoCaixa() {
    static ConfigExportacaoCaixa config;
    return config;
}

ConfigExportacaoCaixa LeiaConfigExportacaoCaixa(const QStringList& config) {
    const QString secao = QStringLiteral("Modulo de Rede - Configuracoes");
    ConfigExportacaoCaixa c;
    c.SincronizarPastaNuvem = LeiaINI(secao, QStringLiteral("VPNViaDropBox"), config) == QLatin1String("S");
    c.PastaNuvem = LeiaINIOriginal(secao, QStringLiteral("PastaDropBox"), config);
    return c;
}

QString PastaHistoricoCaixas() {
    return comBarra(caminho(frmMain().PastaPrograma, QStringLiteral("DATA/SHARE/HISTORICO")));
}

QString PastaSincronizacaoCaixas() {
    const ConfigExportacaoCaixa& c = configExportacaoCaixa();
    if (!c.SincronizarPastaNuvem || c.PastaNuvem.isEmpty() || !PastaExiste(c.PastaNuvem)) return {};
    QString cnpj;
    for (QChar ch : frmMain().CNPJ)
        if (ch.isDigit()) cnpj += ch;
    return comBarra(caminho(c.PastaNuvem, QStringLiteral("PEMUSYNC/") + IntToStrZeros(4, IdRetaguarda()) +
                                              QLatin1Char('_') + cnpj.rightJustified(14, QLatin1Char('0')) +
                                              QStringLiteral("/SHARE")));
}

void MovaArquivosShareParaHistorico(int32_t diaReferencia, bool mostrarProgresso, const QString& descricaoCaixa) {
    const QString data = DiaSerialToData(diaReferencia);
    if (!DataValida(data)) return;
    EstadoMain& e = frmMain();
    const int32_t limiteHistorico = SubtraiaDiasDiaSerial(diaReferencia, 7);
    const int32_t limiteExclusao = SubtraiaDiasDiaSerial(diaReferencia, 30);
    if (mostrarProgresso) e.ProcessandoAbrir(QString::fromUtf8("Removendo arquivos temporários, aguarde..."));
    const QString pasta = e.PastaShare;
    const QString historico = PastaHistoricoCaixas();
    const QStringList nomes = nomesPastaHistorico(pasta);
    if (!nomes.isEmpty()) {
        e.SystemLog(QStringLiteral("Caixa: ") + descricaoCaixa + QLatin1Char(' ') + data + QStringLiteral(" - (") +
                    e.NomeMaquina + QString::fromUtf8(") Movendo arquivos temporários para o histórico."));
        QDir().mkpath(historico);
    }
    for (int i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes[i];
        const QString arquivo = caminho(pasta, nome);
        progressoHistorico(mostrarProgresso, i, int(nomes.size()));
        if (!QFile::exists(arquivo)) continue;  // a companion already handled with its file
        const int32_t dia = diaDoNomeShare(nome);
        if (dia <= 0 || dia >= limiteHistorico) continue;
        if (dia < limiteExclusao) {
            ApagueArquivo(arquivo);
            ApagueArquivo(arquivo + QStringLiteral(".SGN"));
            continue;
        }
        if (!CopieArquivo(arquivo, caminho(historico, nome))) {
            e.SystemLog(QString::fromUtf8("  Erro ao mover o arquivo \"") + nome + QString::fromUtf8("\" para o histórico."));
            continue;
        }
        ApagueArquivo(arquivo);
        const QString sgn = arquivo + QStringLiteral(".SGN");
        if (QFile::exists(sgn) && CopieArquivo(sgn, caminho(historico, nome + QStringLiteral(".SGN"))))
            ApagueArquivo(sgn);
    }
    RemovaHistoricoUltrapassado(diaReferencia, mostrarProgresso, descricaoCaixa);
    if (mostrarProgresso) e.ProcessandoFechar();
}

void RemovaHistoricoUltrapassado(int32_t diaReferencia, bool mostrarProgresso, const QString& descricaoCaixa) {
    EstadoMain& e = frmMain();
    const int32_t limiteExclusao = SubtraiaDiasDiaSerial(diaReferencia, 30);
    if (mostrarProgresso)
        e.ProcessandoAbrir(QString::fromUtf8("Removendo do histórico arquivos de períodos ultrapassados, aguarde..."));
    const QString pasta = PastaHistoricoCaixas();
    const QStringList nomes = nomesPastaHistorico(pasta);
    if (!nomes.isEmpty())
        e.SystemLog(QStringLiteral("Caixa: ") + descricaoCaixa + QLatin1Char(' ') + DiaSerialToData(diaReferencia) +
                    QStringLiteral(" - (") + e.NomeMaquina +
                    QString::fromUtf8(") Removendo do histório arquivos de períodos ultrapassados..."));
    for (int i = 0; i < nomes.size(); ++i) {
        progressoHistorico(mostrarProgresso, i, int(nomes.size()));
        const int32_t dia = diaDoNomeShare(nomes[i]);
        if (dia <= 0 || dia >= limiteExclusao) continue;
        if (!ApagueArquivo(caminho(pasta, nomes[i])))
            e.SystemLog(QString::fromUtf8("  Erro ao excluir o arquivo \"") + nomes[i] + QStringLiteral("\""));
    }
    if (mostrarProgresso) e.ProcessandoFechar();
}

void RemovaArquivosPastaSincronizacao(int32_t diaReferencia, bool mostrarProgresso) {
    const QString pasta = PastaSincronizacaoCaixas();
    if (pasta.isEmpty() || !DataValida(DiaSerialToData(diaReferencia))) return;
    EstadoMain& e = frmMain();
    const int32_t limiteExclusao = SubtraiaDiasDiaSerial(diaReferencia, 30);
    if (mostrarProgresso) e.ProcessandoAbrir(QString::fromUtf8("Removendo arquivos temporários, aguarde..."));
    const QStringList nomes = nomesPastaHistorico(pasta);
    for (int i = 0; i < nomes.size(); ++i) {
        progressoHistorico(mostrarProgresso, i, int(nomes.size()));
        const int32_t dia = diaDoNomeNuvem(nomes[i]);
        if (dia <= 0 || dia >= limiteExclusao) continue;
        ApagueArquivo(caminho(pasta, nomes[i]));
        ApagueArquivo(caminho(pasta, nomes[i] + QStringLiteral(".SGN")));
    }
    if (mostrarProgresso) e.ProcessandoFechar();
}
