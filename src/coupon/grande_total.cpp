#include "coupon/grande_total.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/parada.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/estado_cupom.h"
#include "printers/impfiscal.h"

namespace {
constexpr int LarguraCifra = 200;
constexpr int ParametroControle1 = 7;
constexpr int ParametroControle2 = 13;
// Readings of one pass, and passes (each ends in the warning) before the file is left as it is.
constexpr int LeiturasPorPassada = 4;
constexpr int Passadas = 3;
}  // namespace

// 137 digits the line cipher never produces for the four lines (its lines are 200 wide).
const char* const LinhaMarcadorGrandeTotal =
    "31415926535897932384626433832795028841971693993751058209749445923078164062862089986280348253421170679"
    "821480865132823066470938446095505224";

QString ArquivoGrandeTotal() { return caminho(frmMain().PastaPrograma, frmMain().NumeroSerieECF + QStringLiteral(".GT")); }

bool PAF_VerifiqueGrandeTotal() { return true; }

bool SerieECFConhecida() {
    EstadoMain& m = frmMain();
    if (!m.NumeroSerieECF.trimmed().isEmpty()) return true;
    if (m.PortaECF <= 0) return false;
    QString serie;
    if (ImpFiscal_NumeroSerie(uint16_t(m.PortaECF), serie) != 0 || serie.trimmed().isEmpty()) return false;
    m.NumeroSerieECF = serie.trimmed();
    return true;
}

bool PAF_GraveGrandeTotal() {
    const EstadoMain& m = frmMain();
    if (m.PortaECF <= 0 || !estadoCupom().RegrasPAF) return true;
    // The file is the printer's: never one named without its serial.
    if (!SerieECFConhecida()) {
        frmMain().SystemLog(QStringLiteral("ERRO ao ler o número de série da impressora fiscal: arquivo de controle de GT "
                                           "(PAF-ECF) não gravado!"));
        return false;
    }
    const QString arquivo = ArquivoGrandeTotal();
    if (LeiaLinhaArquivo(arquivo, 1).trimmed().toUpper() == QLatin1String(LinhaMarcadorGrandeTotal)) return true;
    // A reading that fails is asked again, as a negative one: a failed read never becomes "GT=0,00".
    // A printer that stays silent (or a stop of the program) leaves the file as it was: the sale
    // goes on, and the next change of the grand total writes it.
    Valor gt;
    bool lido = false;
    for (int passada = 0; passada < Passadas && !lido; ++passada) {
        for (int i = 0; i < LeiturasPorPassada && !lido; ++i)
            lido = ImpFiscal_LeGrandeTotal(uint16_t(m.PortaECF), gt) == 0 && gt.bruto() >= 0;
        if (lido) break;
        SystemLogAviso(QStringLiteral("ERRO ao ler GT (GRANDE TOTAL) da impressora fiscal ao gravar valor no arquivo "
                                      "de controle (PAF-ECF)! Verifique as conexões e tecle ENTER para nova tentativa!"));
        if (ParadaSolicitada()) break;
    }
    if (!lido) return false;
    const QStringList linhas{QStringLiteral("VERSAO_LAYOUT=2.00"),
                             (QStringLiteral("NUMERO_SERIE=") + m.NumeroSerieECF).left(63),
                             QStringLiteral("GT=") + ValorToTexto(gt),
                             QStringLiteral("MD5=") + estadoCupom().DigestoPrograma};
    QStringList cifradas;
    if (!CriptografeLinhas(linhas, cifradas, LarguraCifra)) return false;
    // Saved through a temporary file moved over the old one: a crash never leaves it missing.
    if (!SalveListaComControle(cifradas, arquivo, ParametroControle1, ParametroControle2)) {
        SystemLogAviso(QStringLiteral("Erro em disco ao salvar arquivo de controle de grande total (GT). Entre em "
                                      "contato com a Pemu Sistemas para solução deste problema!"));
        return false;
    }
    return true;
}
