// The BemaFI32 stand-in's fiscal-memory and MFD functions: the readings go to the simulated
// printer; the files land where the vendor library puts them (its "Path" folder for bare names).
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The library takes DD/MM/YY, DD/MM/YYYY, DDMMYY or DDMMYYYY.
QDate dataBibliotecaMF(const QString& texto) {
    const QString d = ReturnSoDigitos(texto);
    if (d.size() == 6) return QDate::fromString(d.left(4) + "20" + d.mid(4), "ddMMyyyy");
    return QDate::fromString(d, "ddMMyyyy");
}

QString arquivoBibliotecaMF(const QString& nome) {
    if (!QFileInfo(nome).isRelative()) return nome;
    return PastaSaidaBemaFI32(PastaIniBemaFI32()) + nome;
}

QStringList linhasArquivoMF(const QString& arquivo) {
    QStringList linhas;
    CarregueArquivoTexto(arquivo, linhas);
    return linhas;
}

}  // namespace

int BemaFI32Simulada::LeituraMemoriaFiscalDataMFD(const QString& inicial, const QString& final_, const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalDataMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = dataBibliotecaMF(inicial);
        f.dataFinal = dataBibliotecaMF(final_);
        return ecf_->leituraMemoriaFiscal(f, tipo.compare("s", Qt::CaseInsensitive) != 0);
    });
}

int BemaFI32Simulada::LeituraMemoriaFiscalReducaoMFD(const QString& inicial, const QString& final_,
                                                    const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalReducaoMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.toInt();
        f.final_ = final_.toInt();
        return ecf_->leituraMemoriaFiscal(f, tipo.compare("s", Qt::CaseInsensitive) != 0);
    });
}

int BemaFI32Simulada::LeituraMemoriaFiscalSerialDataMFD(const QString& inicial, const QString& final_,
                                                       const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalSerialDataMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = dataBibliotecaMF(inicial);
        f.dataFinal = dataBibliotecaMF(final_);
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, tipo.compare("s", Qt::CaseInsensitive) != 0, &linhas);
        if (s.executado()) salveArquivo(arquivoBibliotecaMF("Retorno.txt"), linhas);
        return s;
    });
}

int BemaFI32Simulada::LeituraMemoriaFiscalSerialReducaoMFD(const QString& inicial, const QString& final_,
                                                          const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalSerialReducaoMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.toInt();
        f.final_ = final_.toInt();
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, tipo.compare("s", Qt::CaseInsensitive) != 0, &linhas);
        if (s.executado()) salveArquivo(arquivoBibliotecaMF("Retorno.txt"), linhas);
        return s;
    });
}

int BemaFI32Simulada::DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial,
                                  const QString& final_, const QString& usuario) {
    return comando(QStringLiteral("DownloadMFD %1|%2|%3|%4|%5").arg(QFileInfo(arquivo).fileName(), tipo, inicial,
                                                                    final_, usuario),
                   [&] {
                       QStringList linhas;
                       const StatusECF s = ecf_->leiaMFD(tipo == QLatin1String("2"), inicial, final_, linhas);
                       if (s.executado()) salveArquivo(arquivoBibliotecaMF(arquivo), linhas);
                       return s;
                   });
}

int BemaFI32Simulada::FormatoDadosMFD(const QString& origem, const QString& destino, const QString& formato,
                                      const QString& tipo, const QString& inicial, const QString& final_,
                                      const QString& usuario) {
    // Works on the downloaded file alone; the printer is not asked.
    Q_UNUSED(formato);
    Q_UNUSED(usuario);
    if (ecf_->falhas().excecao) throw std::runtime_error("BemaFI32: falha da biblioteca");
    const QString fonte = arquivoBibliotecaMF(origem);
    if (!QFile::exists(fonte)) return -1;
    QStringList linhas{QStringLiteral("ESPELHO MFD %1 %2 A %3").arg(tipo == QLatin1String("2") ? "COO" : "DATA",
                                                                    inicial, final_)};
    linhas << linhasArquivoMF(fonte).mid(1);
    return salveArquivo(arquivoBibliotecaMF(destino), linhas) ? 1 : -1;
}

int BemaFI32Simulada::ArquivoMFD(const QString& origem, const QString& inicial, const QString& final_,
                                 const QString& tipo, const QString& usuario, int geracao,
                                 const QString& chavePublica, const QString& chavePrivada, int arquivoUnico) {
    Q_UNUSED(geracao);
    Q_UNUSED(arquivoUnico);
    return comando(QStringLiteral("ArquivoMFD %1|%2|%3|%4").arg(inicial, final_, tipo, usuario), [&] {
        if (chavePublica.size() != 256 || chavePrivada.size() != 256) return ecf_->recuse(RecusaECF::TipoParametro);
        QStringList mfd, mf;
        StatusECF s = origem.isEmpty() ? ecf_->leiaMFD(false, inicial, final_, mfd) : StatusECF();
        if (!origem.isEmpty()) mfd = linhasArquivoMF(arquivoBibliotecaMF(origem));
        if (!s.executado()) return s;
        s = ecf_->leiaMF(dataBibliotecaMF(inicial), dataBibliotecaMF(final_), mf);
        if (!s.executado()) return s;
        const EstadoECFSimulado& e = ecf_->dados();
        QStringList linhas{QStringLiteral("E01%1%2%3").arg(e.NumeroSerie.leftJustified(20), e.Marca.leftJustified(20),
                                                         e.Modelo.leftJustified(20))};
        for (const QString& l : mf.mid(1)) linhas << QStringLiteral("E12") + l;
        for (const QString& l : mfd.mid(1)) linhas << QStringLiteral("E21") + l;
        // The library signs what it writes with its own record; the program replaces it.
        const QByteArray corpo = Codec::paraWin1252(linhas.join("\r\n"));
        linhas << QStringLiteral("EAD") + QString::fromLatin1(QCryptographicHash::hash(corpo, QCryptographicHash::Md5).toHex());
        const QString nome = e.NumeroSerie + '_' + ReturnSoDigitos(inicial) + '_' + ReturnSoDigitos(final_) + ".TXT";
        ecf_->graveArquivoLeitura(arquivoBibliotecaMF(nome), linhas);
        return s;
    });
}

int BemaFI32Simulada::DownloadMF(const QString& arquivo) {
    return comando(QStringLiteral("DownloadMF %1").arg(QFileInfo(arquivo).fileName()), [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leiaMF(QDate(2000, 1, 1), QDate(2099, 12, 31), linhas);
        if (s.executado()) salveArquivo(arquivoBibliotecaMF(arquivo), linhas);
        return s;
    });
}

int BemaFI32Simulada::FormatoDadosMF(const QString& origem, const QString& destino, const QString& formato,
                                     const QString& tipoLeitura, const QString& tipoParametro, const QString& inicial,
                                     const QString& final_) {
    Q_UNUSED(formato);
    if (ecf_->falhas().excecao) throw std::runtime_error("BemaFI32: falha da biblioteca");
    const QString fonte = arquivoBibliotecaMF(origem);
    if (!QFile::exists(fonte)) return -1;
    const QDate de = dataBibliotecaMF(inicial), ate = dataBibliotecaMF(final_);
    QStringList linhas{QStringLiteral("LEITURA MF %1 %2 %3 A %4").arg(tipoLeitura, tipoParametro, inicial, final_)};
    for (const QString& l : linhasArquivoMF(fonte).mid(1)) {
        const QDate movimento = QDate::fromString(l.section('|', 2, 2), "ddMMyyyy");
        if (movimento >= de && movimento <= ate) linhas << l;
    }
    return salveArquivo(arquivoBibliotecaMF(destino), linhas) ? 1 : -1;
}
