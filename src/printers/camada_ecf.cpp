// The frame of the printer layer: the models and their names, the port, the result messages,
// the resend question, the application identification, and the helpers every operation shares.
#include "printers/camada_ecf.h"

#include "common/caminhos.h"
#include "common/costuras.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "printers/configuracao_ecf.h"
#include "printers/documentos_nao_fiscais.h"
#include "printers/mp20fi.h"

#include <QFile>

namespace camada {

int32_t iRetorno = 0;

namespace {

std::function<void(int)>& pausa() {
    static std::function<void(int)> p;
    return p;
}

}  // namespace

uint16_t modelo() { return uint16_t(frmMain().ModeloECF); }

bool em(std::initializer_list<uint16_t> modelos) {
    const uint16_t m = modelo();
    for (uint16_t x : modelos)
        if (x == m) return true;
    return false;
}

bool comDriver() { return em({2, 5, 7, 8, 9, 10, 12, 15, 16, 23, 25, 27, 28}); }

QString FuncionalidadeDriverECF() {
    return QStringLiteral("Impressora fiscal: modelos com biblioteca do fabricante (2, 5, 7, 8, 9, 10, 12, 15, 16, 23, "
                          "25, 27 e 28)");
}

QString comandoMP20(const QString& numero, const QStringList& campos) {
    QString c = QChar(0x1B) + QStringLiteral("|") + numero + '|';
    for (const QString& campo : campos) c += campo + '|';
    return c + QChar(0x1B);
}

uint16_t CodigoFormataTX(int resposta) {
    switch (resposta) {
    case -3: return ResultadoECF::FirmwareAntigo;
    case -2: return ResultadoECF::ParametroInvalido;
    case 1: return ResultadoECF::ErroComunicacao;
    default: return ResultadoECF::Ok;
    }
}

void ApagueRetornoMP20(const QString& nome) { QFile::remove(caminho(PastaRetornoMP20(), nome)); }

bool ExisteRetornoMP20(const QString& nome) { return QFile::exists(caminho(PastaRetornoMP20(), nome)); }

QString LeiaRetornoMP20(const QString& nome, bool apagar) {
    QFile f(caminho(PastaRetornoMP20(), nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    f.close();
    if (apagar) f.remove();
    // The library ends its lines with CR LF; data bytes of a variable may be any value.
    const qsizetype fim = bytes.indexOf("\r\n");
    return Codec::deWin1252(fim >= 0 ? bytes.left(fim) : bytes);
}

QString semVirgula(const QString& texto) { return QString(texto).remove(',').remove('-'); }

bool RespostaCabeMP20(const QString& dados, int n, bool soDigitos) {
    if (dados.size() != n) return false;
    if (!soDigitos) return true;
    for (const QChar c : dados)
        if (c < u'0' || c > u'9') return false;
    return true;
}

uint16_t CicloMP20(uint16_t porta, const QString& comando, QString& retorno, const OpcoesMP20& o) {
    if (o.apagueStatus) ApagueRetornoMP20("STATUS.RET");
    ApagueRetornoMP20("MP20FI.RET");
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    const uint16_t codigo = CodigoFormataTX(mp20fi().FormataTX(comando));
    if (codigo != ResultadoECF::Ok) return codigo;
    const auto leia = [&] {
        switch (o.resposta) {
        case RespostaMP20::Status: retorno = ImpFiscal_LeArquivoStatus(); break;
        case RespostaMP20::StatusMantido: retorno = LeiaRetornoMP20("STATUS.RET", false); break;
        case RespostaMP20::Dados: retorno = LeiaRetornoMP20("MP20FI.RET", true); break;
        case RespostaMP20::DadosMantido: retorno = LeiaRetornoMP20("MP20FI.RET", false); break;
        case RespostaMP20::Nenhuma: break;
        }
    };
    if (o.leiaAntesDeFechar) leia();
    if (!ImpFiscal_FechaPortaComando()) return ResultadoECF::PortaNaoFechada;
    if (!o.leiaAntesDeFechar) leia();
    if (o.largura > 0 && !RespostaCabeMP20(retorno, o.largura, o.soDigitos)) {
        DebugECFLog(QStringLiteral("Resposta do ECF fora do formato do comando %1: \"%2\"").arg(comando.mid(2, 2), retorno));
        retorno.clear();
        return ResultadoECF::ErroComunicacao;
    }
    if (o.analise && !ImpFiscal_AnalisaRetorno(retorno)) return ResultadoECF::ErroComunicacao;
    return ResultadoECF::Ok;
}

bool ChameBemaFI32(const ChamadaBemaFI32& chamada) {
    BibliotecaBemaFI32* b = bemaFI32();
    if (!b) return false;
    try {
        iRetorno = chamada(*b);
        return true;
    } catch (...) {
        return false;
    }
}

uint16_t CicloBemaFI32(uint16_t porta, QString& retorno, const ChamadaBemaFI32& chamada) {
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    if (!ChameBemaFI32(chamada)) return ResultadoECF::ExcecaoBiblioteca;
    return Analisa_iRetorno(iRetorno, retorno);
}

QByteArray brancos(int n) { return QByteArray(n, ' '); }

uint16_t EstadoImpressoraMFD(int& ack, int& st1, int& st2) {
    ack = st1 = st2 = 0;
    if (!frmMain().ECF_Bematech4200 && !ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.ResetaImpressora(); }))
        return ResultadoECF::ExcecaoBiblioteca;
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VerificaEstadoImpressora(ack, st1, st2); }))
        return ResultadoECF::ExcecaoBiblioteca;
    if (ack == 21)
        AvisoECF(QStringLiteral("BEMATECH"), QStringLiteral("(BEMATECH) A Impressora retornou NAK. Comando NÃO EXECUTADO!"));
    return 0;
}

QString texto(const QByteArray& buffer) { return Codec::deWin1252(buffer).trimmed(); }

void AvisoECF(const QString& titulo, const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, 3, 0, 0);
}

void RegistreDocumentoNaoFiscal(int tipo) { SaveDocumentosNAOFiscais_ECF(uint16_t(tipo)); }

void Pausa(int milissegundos) {
    if (pausa()) pausa()(milissegundos);
    else AguardeMilissegundos(milissegundos);
}

void DebugECFLog(const QString& texto) {
    if (frmMain().DebugECFAtivo) frmMain().GravarLogNomeado("DEBUG ECF", texto);
}

BloqueioEntrada::BloqueioEntrada() : ativo_(!frmMain().MouseTecladoSempre) {
    if (ativo_) BloqueieTecladoMouse();
}

BloqueioEntrada::~BloqueioEntrada() {
    if (ativo_) DesbloqueieTecladoMouse();
}

}  // namespace camada

using namespace camada;

void instalePausaECF(std::function<void(int)> p) { pausa() = std::move(p); }
int32_t UltimoRetornoBemaFI32() { return iRetorno; }

// --- Frame operations ---------------------------------------------------------------------------

bool OpenCom(uint16_t porta) {
    EstadoMain& e = frmMain();
    iRetorno = 0;
    if (comDriver()) {
        e.ColunasECF = em({12, 5}) ? 40 : 48;
        // The manufacturers' libraries of these models are not in this version: the port never
        // opens, and the station is told once why.
        if (!driverECF(modelo())) AviseFuncionalidadeAusente(FuncionalidadeDriverECF());
        return viaDriver(false, [&](DriverECF& d) { return d.AbrePorta(porta); });
    }
    if (e.PortaECFAberta) return true;
    if (modelo() == MP20) {
        e.ColunasECF = 48;
        if (mp20fi().IniPortaStr("COM" + QString::number(porta)) != 1) return false;
        e.PortaECFAberta = true;
        return true;
    }
    if (modelo() == MFD) {
        e.ColunasECF = 48;
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.AbrePortaSerial(); })) return false;
        e.PortaECFAberta = true;
        return true;
    }
    return false;
}

bool ImpFiscal_FechaPortaComando() {
    if (comDriver()) return viaDriver(true, [](DriverECF& d) { return d.FechaPortaComando(frmMain().PortaECF); });
    return true;
}

bool ImpFiscal_FechaPorta() {
    if (comDriver()) {
        if (modelo() == 23) return viaDriver(true, [](DriverECF& d) { return d.FechaPorta(); });
        return viaDriver(true, [](DriverECF& d) { return d.FechaPortaComando(frmMain().PortaECF); });
    }
    if (modelo() == MP20) {
        mp20fi().FechaPorta();
        ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.FechaPortaSerial(); });
        frmMain().PortaECFAberta = false;
        return true;
    }
    if (modelo() == MFD) {
        ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.FechaPortaSerial(); });
        return true;
    }
    return false;
}

void ImpFiscal_MostraErro(uint16_t codigo) {
    if (em({12, 28, 10, 23, 25, 7, 9, 2, 5, 8, 15, 16})) {
        if (DriverECF* d = driverECF(modelo())) {
            d->MostraErro(codigo);
            return;
        }
    }
    QString texto;
    switch (codigo) {
    case 10: texto = QStringLiteral("Erro ao abrir porta de comunicação!\rVerifique suas configurações no Sistema Operacional."); break;
    case 11: texto = QStringLiteral("COMANDO NÃO EXECUTADO\rErro de comunicação com a Impressora Fiscal!"); break;
    case 12: texto = QStringLiteral("Erro: Parâmetro Inválido!"); break;
    case 13: texto = QStringLiteral("Erro: Versão Antiga do FirmWare"); break;
    case 15: texto = QStringLiteral("Erro ao Fechar Porta de Comunicação!"); break;
    default: texto = QStringLiteral("(ECF-ERRO) Erro %1! Comando NÃO executado!").arg(codigo); break;
    }
    AvisoECF(QStringLiteral("ERRO COMUNICAÇÃO"), texto);
}

QString ImpFiscal_NomeModelo(QString& nome) {
    const EstadoMain& e = frmMain();
    switch (modelo()) {
    case 0: nome = "TREINAMENTO"; break;
    case 1: nome = "Bematech MP20-FI2"; break;
    case 2: nome = e.ECF_SwedaIFS9000I ? "Sweda IFS-9000I v1.1" : "Sweda v1.0"; break;
    case 3: nome = "Yanco ECF-IF 8000"; break;
    case 4: nome = "Sigtron"; break;
    case 5: nome = "Sweda v0.3"; break;
    case 7: nome = e.ECF_Itautec3EBR ? "Itautec POS4000 3EBR/v7.00" : "Itautec POS4000 1EBR v7.00"; break;
    case 8: nome = "Daruma FS345 v1.20"; break;
    case 9: nome = e.ECF_SwedaIFS7000v16 ? "Sweda IFS7000 v1.6" : "Sweda IFS7000 v1.5"; break;
    case 10: nome = "Itautec POS4000 ECF-IF/1EII v1.00"; break;
    case 11:
        nome = e.ECF_Bematech4200 ? "Bematech MP4200 TH FI"
               : e.ECF_BematechMP25 ? "Bematech MP25-FI"
                                    : "Bematech MFD TH FI";
        break;
    case 12: nome = "Schalter v3.x"; break;
    case 13: nome = "Bematech MP25-FI"; break;
    case 14: nome = "Sweda IFS7000 v1.6"; break;
    case 15:
    case 16: nome = QStringLiteral("Daruma FS-600 v1.2 Térmica"); break;
    case 22: nome = "Sweda IFS9000I v1.1"; break;
    case 23: nome = QStringLiteral("Sweda IF ST-100 Térmica"); break;
    case 25: nome = "Epson TM-T81 FB II"; break;
    case 27: nome = "Elgin/Urano ZPM 1FIT LoggerTH/Elgin MFD6000-TH1E/TH2E"; break;
    case 28: nome = "Urano 1FIT Logger - DLLG2"; break;
    case 100: nome = QStringLiteral("Impressora NÃO fiscal"); break;
    default: nome = QStringLiteral("NÃO IDENTIFICADO"); break;
    }
    return nome;
}

bool ImpFiscal_OperacaoPermitida() {
    if (!frmMain().ModoConsulta) return true;
    MostreMensagem(QStringLiteral("ATENÇÃO\r\rSistema em modo de SIMPLES CONSULTA. Registro de "
                                  "movimentações/operações com o ECF NÃO permitidos!"));
    return false;
}

bool ImpFiscal_ProgramaIdAplicativo() {
    const QString id = "PEMUPDV v" + frmMain().VersaoSistema.left(16);
    if (modelo() == MFD) {
        return ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.ProgramaIdAplicativoMFD(id); }) && iRetorno == 1;
    }
    if (modelo() == 16) return viaDriver(false, [&](DriverECF& d) { return d.ProgramaIdAplicativo(id); });
    if (modelo() == 25) {
        viaDriver(false, [&](DriverECF& d) { return d.ProgramaIdAplicativo(id); });
        return false;
    }
    return false;
}

bool ImpFiscal_PerguntaRepetir() {
    if (frmMain().TEFDedicadaAtiva || frmMain().TEFSelecaoTipo) return false;
    return MostreDialogoMensagem(
               QStringLiteral("ECF"),
               QStringLiteral("ATENÇÃO - ERRO DE COMUNICAÇÃO COM O ECF!\r\r1) Verifique se a impressora está "
                              "LIGADA e ON-LINE.\r2) Certifique-se que o cabo de comunicação está conectado "
                              "corretamente no ECF e no micro computador.\r3) Verifique se existe bobina "
                              "suficiente para impressão.\r\rDeseja REENVIAR o comando NÃO executado pelo ECF?"),
               mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
}

int ImpFiscal_VersaoDll(QString& versao) {
    versao.clear();
    if (modelo() != MFD) return 0;
    QByteArray buffer = brancos(9);
    if (ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VersaoDll(buffer); }) && iRetorno == 1) {
        versao = texto(buffer);
        return 0;
    }
    return 1;
}
