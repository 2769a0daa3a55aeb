// Fiscal memory and MFD: the fiscal-memory readings printed or taken to a file, the MFD mirror,
// the Ato COTEPE 17/04 file and the MF and MFD binary files the fiscal menu hands to the tax
// inspector, and the check of the Elgin library's settings.
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/copia_arquivo.h"
#include "common/costuras.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsavefile_main.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/assinatura_ead.h"
#include "printers/camada_ecf.h"
#include "printers/configuracao_ecf.h"
#include "printers/mp20fi.h"

#include <QDir>
#include <QFile>

using namespace camada;

namespace {

std::function<bool(const QString&)>& assinaturaEAD() {
    static std::function<bool(const QString&)> a;
    return a;
}

std::function<bool(const QString&, const QString&)>& ofertaArquivo() {
    static std::function<bool(const QString&, const QString&)> o;
    return o;
}

// An unsigned file is not handed out.
bool assine(const QString& arquivo) {
    return assinaturaEAD() ? assinaturaEAD()(arquivo) : AssineArquivoEAD(arquivo);
}

void ofereca(const QString& arquivo, const QString& nome) {
    if (ofertaArquivo()) ofertaArquivo()(arquivo, nome);
    else TfrmSaveFile_Main::MostreArquivoGerado(arquivo, nome);
}

void naoSuportada() {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ECF"), QStringLiteral("Função não suportada pelo modelo de ECF utilizado."),
                                     bdOk, mrOk, 3, 0, 0);
}

void apague(const QString& arquivo) {
    if (QFile::exists(arquivo)) ApagueArquivo(arquivo);
}

// The folder holding BEMAFI32.INI and the library's output folder; false (after the notice)
// when the settings file is nowhere.
bool pastasBemaFI32(QString& ini, QString& saida) {
    ini = PastaIniBemaFI32();
    if (ini.isEmpty()) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("BEMATECH"),
                                         QStringLiteral("(BEMATECH) Arquivo BEMAFI32.INI não encontrado!"), bdOk, mrOk, 3,
                                         0, 0);
        return false;
    }
    saida = PastaSaidaBemaFI32(ini);
    return true;
}

QString reducao4(const QString& numero) { return IntToStrZeros(4, TextoToInteiro(numero.trimmed())); }

// DD/MM/YYYY without its bars and century.
QString dataSemBarrasMF(const QString& data) {
    const QString d = ReturnSoDigitos(data);
    return d.size() == 8 ? d.left(4) + d.mid(6) : d;
}

// The MP-20 FI reading: command 08 by date or by reduction, printed ("I") or sent on the line
// ("R", its lines from MP20FI.RET).
uint16_t leituraMP20(uint16_t porta, bool porData, const QString& inicial, const QString& final_, bool serial,
                     QString& retorno, QStringList* linhas) {
    const QString modo = serial ? QStringLiteral("R") : QStringLiteral("I");
    const QStringList campos = porData ? QStringList{dataSemBarrasMF(inicial), dataSemBarrasMF(final_), modo}
                                       : QStringList{"00" + inicial, "00" + final_, modo};
    OpcoesMP20 o;
    o.leiaAntesDeFechar = true;
    o.analise = false;
    const uint16_t codigo = CicloMP20(porta, comandoMP20("08", campos), retorno, o);
    if (codigo != 0) return codigo;
    if (linhas) {
        const QString arquivo = caminho(PastaRetornoMP20(), "MP20FI.RET");
        // The library's file read whole, or the reading failed.
        if (QFile::exists(arquivo) && !LeiaArquivoExternoRelatando(arquivo, *linhas)) return ResultadoECF::ErroComunicacao;
    }
    return ImpFiscal_AnalisaRetorno(retorno) ? 0 : ResultadoECF::ErroComunicacao;
}

// Model 11's reading to a file: Retorno.txt of the library folder, signed and offered.
uint16_t leituraSerialMFD(bool porData, const QString& inicial, const QString& final_, QChar tipo,
                          QString& retorno) {
    QString ini, saida;
    if (!pastasBemaFI32(ini, saida)) return 0;
    const QString arquivo = saida + QStringLiteral("Retorno.txt");
    apague(arquivo);
    const QString t(tipo);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) {
            return porData ? b.LeituraMemoriaFiscalSerialDataMFD(inicial, final_, t)
                           : b.LeituraMemoriaFiscalSerialReducaoMFD(inicial, final_, t);
        }))
        return ResultadoECF::ExcecaoBiblioteca;
    const uint16_t resultado = Analisa_iRetorno(iRetorno, retorno);
    if (QFile::exists(arquivo) && assine(arquivo))
        ofereca(arquivo, porData ? QStringLiteral("LEITURAMFISCAL_DATA") : QStringLiteral("LEITURAMFISCAL_REDUCAO"));
    return resultado;
}

bool semCentenario(const QString& data, QString& curta) {
    curta = DataToDDMMAA(data);
    return !curta.isEmpty();
}

}  // namespace

bool camada::AssineArquivoFiscal(const QString& arquivo) { return assine(arquivo); }
void camada::OferecaArquivoFiscal(const QString& arquivo, const QString& nome) { ofereca(arquivo, nome); }

void instaleAssinaturaArquivoEAD(std::function<bool(const QString& arquivo)> assina) {
    assinaturaEAD() = std::move(assina);
}

void instaleOfertaArquivoGerado(std::function<bool(const QString& arquivo, const QString& nome)> oferta) {
    ofertaArquivo() = std::move(oferta);
}

bool OfertaArquivoGeradoInstalada() { return bool(ofertaArquivo()); }

uint16_t ImpFiscal_LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                            QString& retorno) {
    retorno.clear();
    // A model without a printer branch printed nothing: no reading is recorded for it.
    uint16_t resultado = ResultadoECF::ErroComunicacao;
    if (em({2, 5, 7, 8, 9, 10, 12, 15, 16, 23, 25, 27, 28})) {
        resultado = viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.LeituraMemoriaFiscalData(porta, inicial, final_, tipo, retorno);
        });
    } else if (modelo() == MP20) {
        resultado = leituraMP20(porta, true, inicial, final_, false, retorno, nullptr);
    } else if (modelo() == MFD) {
        QString de, ate;
        semCentenario(inicial, de);
        semCentenario(final_, ate);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.LeituraMemoriaFiscalDataMFD(de, ate, QString(tipo)); }))
            return ResultadoECF::ExcecaoBiblioteca;
        resultado = Analisa_iRetorno(iRetorno, retorno);
    } else {
        return 0;
    }
    if (resultado == 0) RegistreDocumentoNaoFiscal(2);
    return resultado;
}

uint16_t ImpFiscal_LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                               QChar tipo, QString& retorno) {
    retorno.clear();
    const QString de = reducao4(inicial), ate = reducao4(final_);
    if (em({2, 5, 7, 8, 9, 10, 12, 15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.LeituraMemoriaFiscalReducao(porta, de, ate, tipo, retorno); });
    if (modelo() == MP20) return leituraMP20(porta, false, de, ate, false, retorno, nullptr);
    if (modelo() != MFD) return 0;
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.LeituraMemoriaFiscalReducaoMFD(de, ate, QString(tipo)); }))
        return ResultadoECF::ExcecaoBiblioteca;
    const uint16_t resultado = Analisa_iRetorno(iRetorno, retorno);
    if (resultado == 0) RegistreDocumentoNaoFiscal(2);
    return resultado;
}

uint16_t ImpFiscal_LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_,
                                                  QChar tipo, QString& retorno, QStringList& linhas) {
    linhas.clear();
    retorno.clear();
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.LeituraMemoriaFiscalSerialData(porta, inicial, final_, tipo, retorno, linhas);
        });
    if (em({2, 5, 7, 8, 9, 10, 12}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.LeituraMemoriaFiscalData(porta, inicial, final_, tipo, retorno);
        });
    if (modelo() == MP20) return leituraMP20(porta, true, inicial, final_, true, retorno, &linhas);
    if (modelo() != MFD) return 0;
    QString de, ate;
    semCentenario(inicial, de);
    semCentenario(final_, ate);
    return leituraSerialMFD(true, de, ate, tipo, retorno);
}

uint16_t ImpFiscal_LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                     QChar tipo, QString& retorno, QStringList& linhas) {
    linhas.clear();
    retorno.clear();
    const QString de = reducao4(inicial), ate = reducao4(final_);
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.LeituraMemoriaFiscalSerialReducao(porta, de, ate, tipo, retorno, linhas);
        });
    if (em({2, 5, 7, 8, 9, 10, 12}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.LeituraMemoriaFiscalReducao(porta, de, ate, tipo, retorno); });
    if (modelo() == MP20) return leituraMP20(porta, false, de, ate, true, retorno, &linhas);
    if (modelo() != MFD) return 0;
    return leituraSerialMFD(false, de, ate, tipo, retorno);
}

uint16_t ImpFiscal_EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t modo,
                              QString& retorno) {
    retorno.clear();
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.EspelhoMFD(porta, inicial, final_, modo, retorno); });
    if (modelo() != MFD) {
        naoSuportada();
        return 0;
    }
    const EstadoMain& m = frmMain();
    const QString download = caminho(m.PastaTemp, "DOWNLOAD.MFD"), espelho = caminho(m.PastaTemp, "ESPELHOMFD.TXT");
    apague(download);
    const QString tipo = modo == 1 ? QStringLiteral("1") : QStringLiteral("2");
    const QString de = modo == 1 ? dataSemBarrasMF(inicial) : inicial, ate = modo == 1 ? dataSemBarrasMF(final_) : final_;
    const QString usuario = QStringLiteral("1"), formato = QStringLiteral("0");
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DownloadMFD(download, tipo, de, ate, usuario); }))
        return ResultadoECF::ExcecaoBiblioteca;
    uint16_t resultado = Analisa_iRetorno(iRetorno, retorno);
    if (!QFile::exists(download)) return ResultadoECF::ExcecaoBiblioteca;
    apague(espelho);
    if (!ChameBemaFI32(
            [&](BibliotecaBemaFI32& b) { return b.FormatoDadosMFD(download, espelho, formato, tipo, de, ate, usuario); }))
        return ResultadoECF::ExcecaoBiblioteca;
    resultado = Analisa_iRetorno(iRetorno, retorno);
    if (QFile::exists(espelho) && assine(espelho)) ofereca(espelho, QStringLiteral("ESPELHOMFD"));
    return resultado;
}

uint16_t ImpFiscal_ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& retorno) {
    retorno.clear();
    if (em({15, 16, 27}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ArquivoMFAto1704(porta, inicial, final_, retorno); });
    if (modelo() != MFD) {
        naoSuportada();
        return 0;
    }
    QString ini, saida;
    if (!pastasBemaFI32(ini, saida)) return 0;
    apague(saida + QStringLiteral("Retorno.txt"));
    QString serie;
    ImpFiscal_LeVariavel(porta, QStringLiteral("0"), serie);
    const QString arquivo =
        saida + serie + '_' + ReturnSoDigitos(inicial) + '_' + ReturnSoDigitos(final_) + QStringLiteral(".TXT");
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    const QString publica = ChavePublicaAto1704(), privada = ChavePrivadaAto1704();
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) {
            return b.ArquivoMFD({}, inicial, final_, QStringLiteral("D"), QStringLiteral("01"), 0, publica, privada, 1);
        }))
        return ResultadoECF::ExcecaoBiblioteca;
    const uint16_t resultado = Analisa_iRetorno(iRetorno, retorno);
    if (!QFile::exists(arquivo)) return resultado;
    // The library's own signature line gives way to the program's.
    // Signed only once read whole: a file the library cut short would go out signed.
    QStringList linhas;
    if (!LeiaArquivoExternoRelatando(arquivo, linhas)) return ResultadoECF::ErroComunicacao;
    if (!linhas.isEmpty() && linhas.last().startsWith(QLatin1String("EAD"))) linhas.removeLast();
    SaveFileFromStringList(arquivo, linhas);
    if (!assine(arquivo)) return resultado;
    ofereca(arquivo, QStringLiteral("Arquivo Eletrônico da MF AC1704"));
    return 0;
}

namespace {

// The binary MFD (mfd) or MF file: downloaded, its text extracted and signed, the binary offered.
uint16_t arquivoBinario(uint16_t porta, bool mfd, const QString& inicial, const QString& final_, uint16_t modo,
                        QString& retorno) {
    QString ini, saida;
    if (!pastasBemaFI32(ini, saida)) return 0;
    const EstadoMain& m = frmMain();
    apague(saida + QStringLiteral("Retorno.txt"));
    const QString binario = mfd ? QStringLiteral("ArquivoBinarioMFD.mfd") : QStringLiteral("ArquivoBinarioMF.mf");
    const QString texto = mfd ? QStringLiteral("ArquivoBinarioMFD.txt") : QStringLiteral("ArquivoBinarioMF.txt");
    QString de = inicial, ate = final_, tipo;
    const QString usuario = QStringLiteral("01");
    if (mfd) {
        if (modo == 1) {
            de = AjusteData(inicial);
            ate = AjusteData(final_);
            tipo = QStringLiteral("1");
        } else {
            de = IntToStrZeros(6, TextoToInteiro(inicial.trimmed()));
            ate = IntToStrZeros(6, TextoToInteiro(final_.trimmed()));
            tipo = QStringLiteral("2");
        }
        apague(caminho(QDir::currentPath(), binario));
    }
    apague(saida + binario);
    apague(caminho(m.PastaPrograma, binario));
    apague(caminho(m.PastaTemp, binario));
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) {
            return mfd ? b.DownloadMFD(binario, tipo, de, ate, usuario) : b.DownloadMF(binario);
        }))
        return ResultadoECF::ExcecaoBiblioteca;
    const uint16_t resultado = Analisa_iRetorno(iRetorno, retorno);
    QString fonte = saida + binario;
    if (!QFile::exists(fonte)) {
        const QString noPrograma = caminho(m.PastaPrograma, binario);
        if (!QFile::exists(noPrograma)) return resultado;
        fonte = caminho(m.PastaTemp, binario);
        if (!CopieArquivo(noPrograma, fonte)) return resultado;
        Pausa(100);
        ApagueArquivo(noPrograma);
        Pausa(100);
    }
    const QString extraido = caminho(m.PastaPrograma, texto);
    // The extraction's own failure shows in the missing text file.
    ChameBemaFI32([&](BibliotecaBemaFI32& b) {
        return mfd ? b.FormatoDadosMFD(fonte, extraido, QStringLiteral("0"), tipo, de, ate, usuario)
                   : b.FormatoDadosMF(fonte, extraido, QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("D"),
                                      DataToDDMMAAAA(inicial).remove('/'), DataToDDMMAAAA(final_).remove('/'));
    });
    if (QFile::exists(extraido) && !assine(extraido))
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ECF"),
                                         mfd ? QStringLiteral("Erro ao extrair informações do arquivo binário da MFD.")
                                             : QStringLiteral("Erro ao extrair informações do arquivo binário da MF."),
                                         bdOk, mrOk, 3, 0, 0);
    ofereca(fonte, mfd ? QStringLiteral("Arquivo Binário da MFD") : QStringLiteral("Arquivo Binário da MF"));
    return 0;
}

}  // namespace

uint16_t ImpFiscal_ArquivoBinarioMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t modo,
                                     QString& retorno) {
    retorno.clear();
    if (em({16, 23, 25}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ArquivoBinarioMFD(porta, inicial, final_, modo, retorno); });
    if (modelo() != MFD) {
        naoSuportada();
        return 0;
    }
    return arquivoBinario(porta, true, inicial, final_, modo, retorno);
}

uint16_t ImpFiscal_ArquivoBinarioMF(uint16_t porta, const QString& inicial, const QString& final_, QString& retorno) {
    retorno.clear();
    if (em({16, 23, 25}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ArquivoBinarioMF(porta, inicial, final_, retorno); });
    if (modelo() != MFD) {
        naoSuportada();
        return 0;
    }
    return arquivoBinario(porta, false, inicial, final_, 0, retorno);
}

uint16_t ImpFiscal_GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, int modo,
                                    const QString& pasta) {
    if (!em({27, 28})) return ResultadoECF::ParametroInvalido;
    if (!driverECF(modelo())) AviseFuncionalidadeAusente(FuncionalidadeDriverECF());
    return viaDriver(ResultadoECF::PortaNaoAberta,
                     [&](DriverECF& d) { return d.GereArquivoCAT52(porta, inicial, final_, modo, pasta); });
}

bool ImpFiscal_VerificaElginIni() {
    const EstadoMain& m = frmMain();
    if (m.ModeloECF != 27) return false;
    const QString arquivo = encontreArquivo(m.PastaPrograma, QStringLiteral("ELGIN.INI"));
    const QString aspas(QChar('"'));
    QStringList ini;
    if (!QFile::exists(arquivo) || !CarregueINI(arquivo, ini)) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ELGIN"),
            QStringLiteral("ATENÇÃO\r\rArquivo de configurações ") + aspas + QStringLiteral("ELGIN.INI") + aspas +
                QStringLiteral(" NÃO encontrado em ") + aspas + comBarra(m.PastaPrograma) + aspas +
                QStringLiteral(". Instale o pacote de DLLs e configure este arquivo!"),
            bdOk, mrOk, 3, 0, 0);
        return false;
    }
    const QString valor = LeiaINI(QStringLiteral("Sistema"), QStringLiteral("CorrigeRelogioZ"), ini).trimmed();
    bool numero = false;
    const int corrige = valor.toInt(&numero);
    if (numero && corrige == 0) return true;
    TfrmMyTimerDialog::MostreDialogo(
        QStringLiteral("ELGIN"),
        QStringLiteral("ATENÇÃO\r\rChave de configuração ") + aspas + QStringLiteral("CorrigeRelogioZ") + aspas +
            QStringLiteral(" do arquivo ") + aspas + QStringLiteral("ELGIN.INI") + aspas +
            QStringLiteral(" incorreta! O valor deve ser igual a 0 (ZERO)."),
        bdOk, mrOk, 3, 0, 0);
    return false;
}

namespace {

QString chaveAto1704(const char* chave, const char* padrao) {
    QStringList ini;
    QString valor;
    if (CarregueINI(ArquivoConfigINI(), ini)) valor = LeiaINIOriginal(SecaoConfigECF, chave, ini).trimmed();
    return valor.size() == 256 ? valor : QString::fromLatin1(padrao);
}

}  // namespace

QString ChavePublicaAto1704() {
    return chaveAto1704("ChavePublicaAto1704",
                        "BE34104FF1B343F0203F3478EC6A1F8C34992D279B11474E0AC36FFC5C42D458226A21E4F9B8C6D20931DE924661F13F"
                        "85A2E3CFE19133EAA9233E8E0C956054D6F1AFB1CAEB8B4449247DAE37C070E5761BCBA2190418D3F5F8489E3B40840B"
                        "20E822845BD0EA16CEDBDA873F0DCA0B53459AD324BC6B41C76908F8DB4E9FA9");
}

QString ChavePrivadaAto1704() {
    return chaveAto1704("ChavePrivadaAto1704",
                        "8714148DA1FA8D0228F49A4052ADDF6FC41F10A973002762AE5433E0C66913C2EFD5EDF25EC33238121D9F92C477644C"
                        "978CA23B8D5780C6638E4B2BB896114D948742A2C0334E845A0CE3A40F00C103EF3EE6DFAE721323AA57D16A9E7A8E18"
                        "9EAC3A927493B50223631588447A2E2FE4B6C9B8272EBA2C782FD496187BB46D");
}
