// The reading files the printers' libraries write and the program then takes, signs or offers,
// over every driver that reads one: read whole, the reading is taken; cut, or holding a NUL or a
// carriage return of its own, it is an error, the system log names the file, nothing is signed or
// offered, and the file stays as the library left it.
#include "printers/ecf_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "printers/assinatura_ead.h"
#include "printers/configuracao_ecf.h"
#include "printers/convecf.h"
#include "support/log_sistema_teste.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <functional>

namespace {

QString hoje() { return QDate::currentDate().toString("dd/MM/yyyy"); }

struct LeituraComArquivo {
    const char* nome;
    uint16_t modelo;
    std::function<uint16_t(QStringList& linhas)> leia;
    // Where the library leaves the file; empty where the program takes it away as it reads it.
    std::function<QString()> arquivo;
    bool assinada;  // a whole reading is signed and offered
    bool corta;     // the library writes the file itself, so it may leave it cut
};

uint16_t leituraX(QStringList& l) {
    QString r;
    return ImpFiscal_LeituraXSerial(1, r, l);
}
uint16_t memoriaFiscal(QStringList& l) {
    QString r;
    return ImpFiscal_LeituraMemoriaFiscalSerialData(1, hoje(), hoje(), 'c', r, l);
}
uint16_t ato1704(QStringList&) {
    QString r;
    return ImpFiscal_ArquivoMFAto1704(1, hoje(), hoje(), r);
}
QString temporario(const char* nome) { return caminho(frmMain().PastaTemp, nome); }

const QList<LeituraComArquivo>& leituras() {
    static const QList<LeituraComArquivo> l{
        {"MP20LeituraX", 1, leituraX, nullptr, false, false},
        {"MP20MemoriaFiscal", 1, memoriaFiscal, nullptr, false, false},
        {"BematechAto1704", 11, ato1704,
         [] {
             return comBarra(caminho(frmMain().PastaDados, "BEMA")) + ECFSimulado(PastaECFSimulado()).dados().NumeroSerie +
                    '_' + QString(hoje()).remove('/') + '_' + QString(hoje()).remove('/') + ".TXT";
         },
         true, true},
        {"EpsonLeituraX", 25, leituraX, [] { return caminho(frmMain().PastaPrograma, "EPSON_LEITURAX.TXT"); }, false, true},
        {"EpsonMemoriaFiscal", 25, memoriaFiscal, [] { return temporario("LEITURAMFISCAL_DATA.TXT"); }, true, true},
        {"SwedaLeituraX", 23, leituraX, [] { return caminho(PastaRetornoConvECF(), "Retorno.txt"); }, false, true},
        {"SwedaMemoriaFiscal", 23, memoriaFiscal, [] { return caminho(PastaRetornoConvECF(), "Retorno.txt"); }, true, true},
        {"ElginAto1704", 27, ato1704, [] { return temporario("ArqMF1704.txt"); }, true, true},
        {"UranoMemoriaFiscal", 28, memoriaFiscal, [] { return temporario("LEITURAMFISCAL_DATA.TXT"); }, true, false},
    };
    return l;
}

struct Defeito {
    const char* nome;
    const char* falha;   // the simulated library's file switch
    const char* motivo;  // what the log says; none for a whole file
};
const Defeito Defeitos[] = {
    {"Inteiro", "", nullptr},
    {"Cortado", "CORTE", "(incompleto)"},
    {"ComNUL", "NUL", "(linha 1 ilegível)"},
    {"ComCR", "CR", "(linha 1 ilegível)"},
};
constexpr int NumeroDefeitos = int(std::size(Defeitos));

// Each case by number: reading times defect, only the defects the library can make.
QList<uint16_t> casos() {
    QList<uint16_t> r;
    for (int i = 0; i < leituras().size(); ++i)
        for (int d = 0; d < NumeroDefeitos; ++d)
            if (d != 1 || leituras()[i].corta) r << uint16_t(i * NumeroDefeitos + d);
    return r;
}

class ArquivosLeitura : public EcfTeste {
protected:
    ArquivosLeitura()
        : EcfTeste(leituras()[GetParam() / NumeroDefeitos].modelo),
          leitura_(leituras()[GetParam() / NumeroDefeitos]),
          defeito_(Defeitos[GetParam() % NumeroDefeitos]) {
        InstaleBibliotecasSimuladas();
        if (DriverECF* d = DriverDoModelo(modelo())) instaleDriverECF(modelo(), d);
        instaleAssinaturaArquivoEAD([this](const QString& arquivo) {
            assinados_ << arquivo;
            return true;
        });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas_ << nome;
            return true;
        });
        QDir().mkpath(frmMain().PastaTemp);
        QDir().mkpath(frmMain().PastaLog);
        if (modelo() == 11) {
            const QString sistema = comBarra(caminho(estacao_.pasta(), "SISTEMA"));
            QDir().mkpath(sistema);
            definaPastaSistemaECF(sistema);
            const QString saida = comBarra(caminho(frmMain().PastaDados, "BEMA"));
            QDir().mkpath(saida);
            SaveFileFromStringList(caminho(frmMain().PastaPrograma, "BEMAFI32.INI"), {"[Sistema]", "Path=" + saida});
        }
    }
    ~ArquivosLeitura() override {
        ImpFiscal_FechaPorta();
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        if (DriverDoModelo(modelo())) instaleDriverECF(modelo(), nullptr);
        InstaleBibliotecasSimuladas();
        definaPastaSistemaECF(QStringLiteral("/etc/pdv/"));
    }
    const LeituraComArquivo& leitura_;
    const Defeito& defeito_;
    QStringList assinados_, ofertas_;
};

TEST_P(ArquivosLeitura, AReadingFileNotReadWholeIsAnErrorAndNothingIsSigned) {
    ConfiguracaoFalhasECF f;
    f.arquivo = defeito_.falha;
    falhas(f);
    QStringList linhas{"antiga"};
    const uint16_t codigo = leitura_.leia(linhas);
    const QString arquivo = leitura_.arquivo ? leitura_.arquivo() : QString();
    const QString registro = LogSistemaTeste();
    if (!defeito_.motivo) {
        EXPECT_EQ(codigo, 0);
        EXPECT_FALSE(registro.contains("Arquivo não lido por inteiro")) << registro.toStdString();
        if (leitura_.assinada) {
            EXPECT_EQ(assinados_, QStringList{arquivo});
            EXPECT_EQ(ofertas_.size(), 1);
        } else {
            EXPECT_FALSE(linhas.isEmpty());
            EXPECT_NE(linhas, QStringList{"antiga"});
        }
        return;
    }
    EXPECT_NE(codigo, 0);
    EXPECT_TRUE(assinados_.isEmpty()) << assinados_.join(' ').toStdString();
    EXPECT_TRUE(ofertas_.isEmpty()) << ofertas_.join(' ').toStdString();
    EXPECT_TRUE(registro.contains("Arquivo não lido por inteiro " + QString::fromUtf8(defeito_.motivo)))
        << registro.toStdString();
    if (arquivo.isEmpty()) {
        EXPECT_TRUE(registro.contains("MP20FI.RET")) << registro.toStdString();
        return;
    }
    EXPECT_TRUE(registro.contains(QFileInfo(arquivo).fileName())) << registro.toStdString();
    // Still as the library left it: neither rewritten nor removed.
    QStringList lidas;
    EXPECT_EQ(LeiaArquivoExterno(arquivo, lidas),
              defeito_.falha == QLatin1String("CORTE") ? LeituraExterna::Cortado : LeituraExterna::LinhaIlegivel);
}

INSTANTIATE_TEST_SUITE_P(Leituras, ArquivosLeitura, ::testing::ValuesIn(casos()), [](const auto& i) {
    return std::string(leituras()[i.param / NumeroDefeitos].nome) + Defeitos[i.param % NumeroDefeitos].nome;
});

}  // namespace
