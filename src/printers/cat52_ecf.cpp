#include "printers/cat52_ecf.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "printers/camada_ecf.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <stdexcept>

namespace cat52ecf {

const QString SecaoNFP = QStringLiteral("NOME PADRAO ARQUIVO DIGITAL NFP");

QString arquivoNFP() { return caminho(frmMain().PastaDados, QStringLiteral("NFP_%1.INI").arg(frmMain().NumeroPDV)); }

// The naming file with its three keys and, as comments, the table of the brands' and models' codes.
void crieArquivoNFP(const QString& arquivo) {
    QStringList l{QStringLiteral("[") + SecaoNFP + QStringLiteral("]"), QStringLiteral("Codigo_Marca="),
                  QStringLiteral("Codigo_Modelo="), QStringLiteral("Caminho_Gravação=C:\\")};
    for (int i = 0; i < 5; ++i) l << QStringLiteral(";");
    l << QStringLiteral("; TABELA DE CODIFICAÇAO PARA PADRONIZACAO DE NOME DO ARQUIVO DIGITAL DA NOTA FISCAL PAULISTA")
      << QStringLiteral(";") << QStringLiteral("; MARCA     | CODIGO_MARCA | MODELO                 | CODIGO_MODELO")
      << QStringLiteral("; -----------------------------------------------------------------");
    static const char* const tabela[][4] = {
        {"DATAREGIS", "DT", "1Q", "1"},          {"DATAREGIS", "DT", "300-EP", "2"},
        {"DATAREGIS", "DT", "375-EP", "3"},      {"DATAREGIS", "DT", "950-EP", "4"},
        {"DATAREGIS", "DT", "DT-4000", "5"},     {"DATAREGIS", "DT", "IF/1", "6"},
        {"DATAREGIS", "DT", "IF/1N", "7"},       {"DATAREGIS", "DT", "IF/2", "8"},
        {"ELGIN", "EL", "ECF IF 400 2E", "1"},   {"ELGIN", "EL", "ECF IF 500 1E", "2"},
        {"ITAUTEC", "IP", "KIT ECF-IF/1E", "1"}, {"ITAUTEC", "IP", "KIT POS 4000 ECF-IF/1E", "2"},
        {"ITAUTEC", "IP", "KIT POS 4000 ECF-IF/3E", "3"}, {"ITAUTEC", "IP", "POS 4000 1E", "4"},
        {"ITAUTEC", "IP", "POS 4000 3E", "5"},   {"ITAUTEC", "IP", "POS 4000 ECF-IF/1E", "6"},
        {"ITAUTEC", "IP", "POS 4000 ECF-IF/1E BR", "7"}, {"ITAUTEC", "IP", "POS 4000 ECF-IF/3E", "8"},
        {"ITAUTEC", "IP", "POS 4000 ECF-IF/3E BR", "9"}, {"ITAUTEC", "IP", "POS ECF IF/2E M", "A"},
        {"ITAUTEC", "IP", "POS4000 ECF-IF/1E II", "B"}, {"ITAUTEC", "IP", "POS4000 ECF-IF/3E II", "C"},
        {"URANO", "UR", "ECF-IF URANO/1EFREST", "1"}, {"URANO", "UR", "ECF-IF URANO/2EFCR", "2"},
        {"URANO", "UR", "KIT URANO/2EFC", "3"},  {"URANO", "UR", "URANO URANO/1EFC", "4"},
        {"URANO", "UR", "URANO/2EFC", "5"},      {"URANO", "UR", "URANO/2EFE", "6"},
        {"URANO", "UR", "ZPM/1EF", "7"},         {"ZPM", "ZP", "ZPM/1EF", "1"},
        {"ZPM", "ZP", "ZPM/2EFC", "2"},
    };
    for (const auto& t : tabela)
        l << QStringLiteral("; %1 | %2 | %3 | %4")
                 .arg(QString::fromLatin1(t[0]).leftJustified(9), QString::fromLatin1(t[1]).leftJustified(12),
                      QString::fromLatin1(t[2]).leftJustified(22), QString::fromLatin1(t[3]));
    SaveFileFromStringList(arquivo, l);
}

}  // namespace cat52ecf

using namespace cat52ecf;

QString ReturnDigitoNFP(int numero) {
    if (numero >= 1 && numero <= 9) return QString::number(numero);
    if (numero >= 10 && numero <= 31) return QString(QChar('A' + numero - 10));
    return {};
}

void MonteNomeArquivoNFP(const QDate& dia, const QString& serie, QString& pasta, QString& nome) {
    pasta.clear();
    nome.clear();
    if (!dia.isValid()) return;
    const QString arquivo = arquivoNFP();
    QStringList ini;
    if (QFile::exists(arquivo) && CarregueINI(arquivo, ini)) {
        pasta = LeiaINIOriginal(SecaoNFP, QStringLiteral("Caminho_Gravação"), ini).trimmed();
        if (pasta.isEmpty()) pasta = QStringLiteral("C:\\");
        nome = LeiaINIOriginal(SecaoNFP, QStringLiteral("Codigo_Marca"), ini).trimmed() +
               LeiaINIOriginal(SecaoNFP, QStringLiteral("Codigo_Modelo"), ini).trimmed();
    } else {
        pasta = QStringLiteral("C:\\");
        crieArquivoNFP(arquivo);
    }
    if (!pasta.endsWith('\\') && !pasta.endsWith('/')) pasta += '\\';
    nome += serie.right(5) + '.' + ReturnDigitoNFP(dia.day()) + ReturnDigitoNFP(dia.month()) + ReturnDigitoNFP(dia.year() % 100);
}

uint16_t GereArquivoCAT52(uint16_t porta, const QString& inicialTexto, const QString& finalTexto, bool mensagem,
                          const QString& pastaRecebida, const FonteCAT52& fonte) {
    EstadoMain& e = frmMain();
    const QDate inicial = QDate::fromString(inicialTexto.trimmed(), "dd/MM/yyyy");
    const QDate final_ = QDate::fromString(finalTexto.trimmed(), "dd/MM/yyyy");
    BibliotecaLeituraMemorias* leitura = bibliotecaLeituraMemorias();
    BibliotecaAto17* ato17 = bibliotecaAto17();
    if (!inicial.isValid() || !final_.isValid() || final_ < inicial || !leitura || !ato17) return 12;
    const std::optional<QString> serie = fonte.numeroSerie ? fonte.numeroSerie() : std::nullopt;
    if (!serie || serie->trimmed().isEmpty()) return 12;

    QDir().mkpath(e.PastaTemp);
    const QString memoria = caminho(e.PastaTemp, fonte.arquivoMemoria);
    const QString nomePorta = QStringLiteral("COM%1").arg(porta);
    StatusLeituraMemorias status;
    QString mostrada;
    bool abortada = false;
    try {
        leitura->DLLReadLeMemorias(nomePorta, memoria, *serie, 0);
        // A library that stops moving is given up, never waited for on the main thread forever.
        int32_t ultimo = -1;
        int parado = 0;
        do {
            status.tamanho = sizeof(StatusLeituraMemorias);
            leitura->DLLReadStatus(status);
            parado = status.feito == ultimo ? parado + 1 : 0;
            ultimo = status.feito;
            if (parado > 300) throw std::runtime_error("sem progresso");
            const QString texto = QString::fromLatin1(status.mensagem, int(qstrnlen(status.mensagem, sizeof status.mensagem)));
            if (texto != mostrada) {
                e.ProcessandoAbrir(texto);
                mostrada = texto;
            }
            camada::Pausa(100);
            if (status.total > 0) e.ProcessandoProgresso(int(int64_t(status.feito) * 100 / status.total));
        } while (status.feito < status.total);
    } catch (...) {
        MostreMensagem(QStringLiteral("Falha na leitura do Status da DLL. Processo abortado."));
        abortada = true;
    }
    e.ProcessandoFechar();
    if (abortada) return 12;

    e.ProcessandoAbrir(QStringLiteral("Gerando arquivo(s) magnético(s), aguarde..."));
    QString destino = pastaRecebida.trimmed();
    const int dias = int(qMax<qint64>(1, inicial.daysTo(final_) + 1));
    int gerados = 0, k = 0;
    QStringList falhos;
    for (QDate dia = inicial; dia <= final_; dia = dia.addDays(1)) {
        ++k;
        QString pasta, nome;
        MonteNomeArquivoNFP(dia, *serie, pasta, nome);
        if (destino.isEmpty()) destino = pasta;
        // On this platform a folder written the other system's way is the program's own.
        const QString completo = caminho(QString(destino).replace('\\', '/'), nome);
        QFile::remove(completo);
        const QString d = dia.toString("yyyyMMdd");
        bool feito = false;
        try {
            ato17->DLLATO17GeraArquivo(memoria, completo, d, d, 'M', QString(), QStringLiteral("TDM"));
            feito = QFile::exists(completo) && camada::AssineArquivoFiscal(completo);
        } catch (...) {
            feito = false;
        }
        if (feito) ++gerados;
        else falhos << dia.toString("dd/MM/yyyy");
        e.ProcessandoProgresso(k * 100 / dias);
    }
    e.ProcessandoFechar();
    // A day left without its file is told, never passed over.
    if (!falhos.isEmpty()) {
        MostreMensagem(QStringLiteral("ATENÇÃO: arquivo magnético CAT/52 NÃO gerado para o(s) dia(s): ") + falhos.join(", "));
        return 12;
    }
    if (mensagem && gerados == 1) MostreMensagem(QStringLiteral("1 arquivo magnético gerado com sucesso em ") + destino);
    else if (mensagem && gerados > 1)
        MostreMensagem(QString::number(gerados) + QStringLiteral(" arquivos magnéticos gerados com sucesso em ") + destino);
    return 0;
}
