#include "cheques/impressao_cheque.h"

#include "registry/cheques/arquivo_cheques.h"
#include "cheques/frmimpressaocheque_main.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/processos.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/cupom_sql.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "printers/dispositivo_pty.h"
#include "registry/arquivos_cadastros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char* const SecaoImpressaoCheques = "Modulo de Vendas - Consulta e Impressão de Cheques";
constexpr char EscCheque = 0x1B;
// The face needs a city; a station without one prints this.
const char* const CidadePadraoCheque = "SAO PAULO";

QByteArray bytesCheque(const QString& texto) { return Codec::paraWin1252(texto); }

// The back's lines: ten blanks, at most 50 characters, a line feed.
QByteArray linhaVersoCheque(const QString& texto) { return bytesCheque(QString(10, u' ') + texto.left(50) + u'\n'); }

void pedacosDe50(QList<QByteArray>& textos, const QString& linha) {
    for (int i = 0; i < 3 && i * 50 < linha.size(); ++i) textos << linhaVersoCheque(linha.mid(i * 50, 50));
}

std::unique_ptr<QProcess>& programaImpressoraCheques() {
    static std::unique_ptr<QProcess> p;
    return p;
}

class PortaSerialCheques final : public PortaImpressoraCheques {
public:
    explicit PortaSerialCheques(QString dispositivo) : dispositivo_(std::move(dispositivo)) {}
    ~PortaSerialCheques() override { feche(); }
    bool abra() override {
        if (fd_ >= 0) return true;
        fd_ = ::open(QFile::encodeName(dispositivo_).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return false;
        termios t{};
        if (::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetspeed(&t, B4800);
            t.c_cflag |= CLOCAL | CREAD;
            t.c_cflag &= ~(PARENB | CSTOPB | CRTSCTS);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
        return true;
    }
    bool envie(const QByteArray& bytes) override {
        if (bytes.isEmpty() || !abra()) return false;
        for (qsizetype feito = 0; feito < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.constData() + feito, size_t(bytes.size() - feito));
            if (n <= 0) return false;
            feito += n;
        }
        ::tcdrain(fd_);
        return true;
    }
    void feche() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    QString dispositivo_;
    int fd_ = -1;
};

}  // namespace

QString ArquivoConsultasCheque() {
    const EstadoMain& e = frmMain();
    QString pasta = caminho(e.PastaPrograma, QStringLiteral("CONSULTAS"));
    QStringList config;
    if (CarregueINI(ArquivoConfigINI(), config)) {
        const QString secao = QString::fromUtf8(SecaoImpressaoCheques);
        const QString principal = LeiaINIOriginal(secao, QStringLiteral("CheckCheck_MainDir"), config);
        const QString integracao = LeiaINI(secao, QStringLiteral("CheckCheck_HabilitarIntegracao"), config);
        if (!integracao.isEmpty() && !integracao.startsWith(u'N') && !principal.isEmpty() && QFileInfo(principal).isDir())
            pasta = principal;
    }
    return caminho(caminho(pasta, QStringLiteral("DATA")), QStringLiteral("CONSULTAS.DAT"));
}

bool LeiaConsultaCheque(RegConsultaCheckCheck& consulta, int32_t numero) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoConsultasCheque(), RegConsultaCheckCheck::Tamanho);
    if (!a) return false;
    RegConsultaCheckCheck lido;
    if (BusqueRegistroPorChave(*a, numero, lido) < 0 || lido.leia<"NUMERO">() != numero || lido.leia<"STATUS">() != 0)
        return false;
    consulta = lido;
    return true;
}

bool LeiaCodigoConsulta(const QString& codigo, int32_t& numero, int& digito) {
    QString c = codigo.trimmed();
    if (!c.contains(u'-') && !c.isEmpty()) c.insert(c.size() - 1, u'-');
    const QString parteNumero = c.section(u'-', 0, 0), parteDigito = c.section(u'-', 1).left(10);
    numero = TextoToInteiro(parteNumero);
    digito = TextoToInteiro(parteDigito);
    return numero > 0 && !parteDigito.isEmpty() &&
           ReturnCodigoVerificador(QString::number(numero), 1) == QString::number(digito);
}

QChar LayoutBancoCheque(int32_t banco) {
    static const struct { char layout; std::initializer_list<int> bancos; } tabela[] = {
        {'1', {3, 27, 35, 59, 70, 220, 230, 282, 376, 456, 464, 466, 603, 641}},
        {'2', {24, 48, 104, 152, 215, 291, 334, 351, 353, 369, 453}},
        {'3', {4, 106, 237, 294, 347, 388, 409, 420, 504}},
        {'4', {20, 151, 231, 304, 346, 477}},
        {'5', {1, 47, 479}},
        {'6', {22, 392, 472}},
        {'8', {8, 38, 366, 372}},
        {'9', {34, 295}},
        {'A', {415}},
        {'B', {41, 275}},
        {'C', {168, 493}},
        {'D', {370}},
        {'E', {389}},
        {'F', {33}},
        {'H', {21, 394}},
        {'K', {244, 999}},
        {'L', {36, 718}},
        {'N', {28}},
        {'Q', {31, 422}},
        {'R', {399}},
        {'S', {341, 424}},
    };
    for (const auto& t : tabela)
        for (int b : t.bancos)
            if (b == banco) return QLatin1Char(t.layout);
    return u'1';
}

QString FormateTelefone(const QString& telefone) {
    QString t = telefone;
    if (t.size() == 11) t.remove(0, 1);
    if (t.size() != 10) return t;
    return u'(' + t.left(2) + QStringLiteral(") ") + t.mid(2, 4) + u'-' + t.mid(6);
}

QByteArray ComandoFrenteCheque(const FrenteCheque& f) {
    const QString cidade = f.cidade.trimmed().isEmpty() ? QString::fromLatin1(CidadePadraoCheque) : f.cidade.trimmed();
    const QString favorecido = f.favorecido.isEmpty() ? QStringLiteral(" ") : f.favorecido.left(50);
    QString valor = f.valor;
    valor.remove(u'.').remove(u',');
    const QString esc = QString(QChar(EscCheque));
    return bytesCheque(esc + u'B' + LayoutBancoCheque(f.banco) + esc + u'C' + cidade.toUpper() + u'$' + esc + u'D' +
                       f.data.toString(QStringLiteral("ddMMyy")) + esc + u'N' + favorecido + u'$' + esc + u'v' + valor +
                       u'$');
}

QList<QByteArray> ComandosVersoCheque(const VersoCheque& v) {
    QList<QByteArray> textos;
    const QString consulta = v.formaPagamento.left(18) + QStringLiteral(" (") + v.codigoConsulta + u')';
    textos << QByteArray(1, EscCheque) + "t\x12" +
                  bytesCheque(QString(10, u' ') + QStringLiteral("FUNC   : ") + v.funcionario.left(20).leftJustified(20) +
                              consulta.right(30).rightJustified(30) + u'\n');
    QString res = v.telResidencial;
    QString com = v.telComercial;
    pedacosDe50(textos, QStringLiteral("TEL.RES: ") + res.remove(u' ') + QStringLiteral("  PROP: ") + v.propResidencial +
                            QStringLiteral("  END: ") + v.endResidencial);
    pedacosDe50(textos, QStringLiteral("TEL.COM: ") + com.remove(u' ') + QStringLiteral("  PROP: ") + v.propComercial +
                            QStringLiteral("  END: ") + v.endComercial);
    textos << linhaVersoCheque((QStringLiteral("PLACA  : ") + v.placa + QStringLiteral("  VEICULO: ") + v.veiculo)
                                   .leftJustified(50, u' ', true));
    textos << QByteArray("\x12") + EscCheque + 'S' + EscCheque + 'l';
    return textos;
}

ImpressaoCheque::ImpressaoCheque(PortaImpressoraCheques* porta, int numeroPorta)
    : porta_(porta), numeroPorta_(numeroPorta) {}

QString ImpressaoCheque::tipoConsulta() const {
    if (!consultaValida_) return {};
    if (consulta_.leia<"SERVICO_EXTERNO">() == 0) return QStringLiteral("BASE LOCAL");
    switch (consulta_.leia<"TIPO_CONSULTA">()) {
    case 24: return QStringLiteral("CHECK-CHECK+");
    case 25: return QStringLiteral("CHECK-PLUS+");
    case 26: return QStringLiteral("CHECK-GOLD+");
    case 27: return QStringLiteral("CHECK-FAST+");
    case 28: return QStringLiteral("CHECK-EXTRAPLUS+");
    case 29: return QStringLiteral("CHECK-MASTER+");
    default: return {};
    }
}

bool ImpressaoCheque::saiaCodigo() {
    int32_t numero = 0;
    int digito = 0;
    RegConsultaCheckCheck c;
    if (!LeiaCodigoConsulta(codigo, numero, digito) || !LeiaConsultaCheque(c, numero)) return false;
    if (c.leia<"RESULTADO">() != 0) {
        MostreInformacao(QStringLiteral("O resultado desta consulta foi NEGATIVO!\rRECEBIMENTO NÃO AUTORIZADO!"));
        return false;
    }
    consulta_ = c;
    consultaValida_ = true;
    codigoLido_ = QString::number(numero) + u'-' + QString::number(digito);
    codigo = codigoLido_;
    valor = ValorToTextoMilhar(2, c.leia<"VALOR">());
    cupom_ = QStringLiteral("NÃO EMITIDO");
    const QString numeroCheque = c.leia<"CHEQUE">().section(u'-', 0, 0).trimmed();
    const QString chave = MonteChaveCheque(c.leia<"BANCO">(), c.leia<"AGENCIA">(), TextoToValor(c.leia<"CONTA">()).parteInteira(),
                                           TextoToInteiro(numeroCheque));
    RegChequePDV cheque;
    if (const int32_t codigoCheque = BusqueChequePorNumero(chave); codigoCheque > 0 && LeiaChequePorCodigo(cheque, codigoCheque)) {
        valor = ValorToTextoMilhar(2, cheque.leia<"VALOR">());
        RegCupom cupom;
        if (LerCupomMainPorIndexField(cheque.leia<"CHAVE_DOCUMENTO">(), cupom))
            cupom_ = IntToStrZeros(8, cupom.leia<"NUMERO_COO">());
    }
    return true;
}

void ImpressaoCheque::saiaValor() { valor = FormateTextoMilhar(valor, 2); }

QString ImpressaoCheque::legendaBotao() const {
    return verso_ ? QStringLiteral("Imprimir verso (F4)") : QStringLiteral("Imprimir cheque (F4)");
}

bool ImpressaoCheque::imprima() {
    if (!consultaValida_) return false;
    if (MostreDialogoMensagem(verso_ ? QStringLiteral("IMPRESSÃO DO VERSO DO CHEQUE") : QStringLiteral("IMPRESSÃO DO CHEQUE"),
                              QStringLiteral("Insira o cheque na impressora e tecle ENTER quando pronto."), mtInformation,
                              0, mrOk, BotoesMensagem(mbOK) | mbCancel) != mrOk)
        return false;
    if (numeroPorta_ > 0 && (!porta_ || !porta_->abra())) {
        MostreErro(QStringLiteral("Erro ao abrir porta de comunicação COM") + QString::number(numeroPorta_) + u'!');
        return false;
    }
    QList<QByteArray> textos;
    if (!verso_) {
        const EstadoMain& e = frmMain();
        QStringList config;
        CarregueINI(ArquivoConfigINI(), config);
        textos << ComandoFrenteCheque({consulta_.leia<"BANCO">(), e.Cidade,
                                       LeiaINIOriginal(QString::fromUtf8(SecaoImpressaoCheques),
                                                       QStringLiteral("ImpressaoCheques_Favorecido"), config),
                                       relogio().agora().date(), valor});
    } else {
        const RegConsultaCheckCheck& c = consulta_;
        textos = ComandosVersoCheque({c.leia<"FUNCIONARIO">(), c.leia<"FORMA_PAGAMENTO">(), codigoLido_,
                                      c.leia<"TEL_RESIDENCIAL">(), c.leia<"PROP_RESIDENCIAL">(), c.leia<"END_RESIDENCIAL">(),
                                      c.leia<"TEL_COMERCIAL">(), c.leia<"PROP_COMERCIAL">(), c.leia<"END_COMERCIAL">(),
                                      c.leia<"PLACA">(), c.leia<"VEICULO">()});
    }
    // With no port (0) nothing is sent; a failed write is not told, as the printer shows it.
    if (numeroPorta_ > 0 && porta_) {
        for (const QByteArray& t : textos) porta_->envie(t);
        porta_->feche();
    }
    verso_ = !verso_;
    return true;
}

QString PastaImpressoraChequesSimulada() {
    return caminho(frmMain().PastaDados, QStringLiteral("IMPRESSORA_CHEQUES_SIMULADA"));
}

bool ImpressaoChequesHabilitada() {
    QStringList config;
    CarregueINI(ArquivoConfigINI(), config);
    return !LeiaINI(QString::fromUtf8(SecaoImpressaoCheques), QStringLiteral("ImpressaoCheques_Habilitar"), config)
                .startsWith(u'N');
}

std::unique_ptr<PortaImpressoraCheques> PortaImpressoraChequesDaEstacao(int& numeroPorta, const QString& programa) {
    QStringList config;
    CarregueINI(ArquivoConfigINI(), config);
    const QString secao = QString::fromUtf8(SecaoImpressaoCheques);
    numeroPorta = TextoToInteiro(LeiaINI(secao, QStringLiteral("ImpressaoCheques_PortaCOM"), config));
    if (numeroPorta <= 0) return {};
    const QString dispositivo = LeiaINIOriginal(secao, QStringLiteral("ImpressaoCheques_Dispositivo"), config).trimmed();
    if (dispositivo.toUpper() != u"SIMULADOR")
        return std::make_unique<PortaSerialCheques>(!dispositivo.isEmpty() ? dispositivo
                                                                           : QStringLiteral("/dev/ttyS%1").arg(numeroPorta - 1));
    const QString pasta = PastaImpressoraChequesSimulada();
    const QString link = caminho(pasta, QStringLiteral("COM") + QString::number(numeroPorta));
    std::unique_ptr<QProcess>& p = programaImpressoraCheques();
    if (!p || p->state() == QProcess::NotRunning) {
        QDir().mkpath(pasta);
        p = InicieDispositivoPty({"--cheques", "--pasta", pasta, "--porta", link}, link, programa);
    }
    return std::make_unique<PortaSerialCheques>(link);
}

void PararImpressoraChequesSimulada() {
    std::unique_ptr<QProcess>& p = programaImpressoraCheques();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}

void ExibaImpressaoCheque() {
    const EstadoMain& e = frmMain();
    QStringList linhas;
    LeiaArquivoExternoRelatando(caminho(e.PastaTemp, QStringLiteral("LCONS") + e.IdentificacaoPDV + QStringLiteral(".CH")),
                                linhas);
    int numeroPorta = 0;
    std::unique_ptr<PortaImpressoraCheques> porta = PortaImpressoraChequesDaEstacao(numeroPorta);
    TfrmImpressaoCheque_Main forma(porta.get(), numeroPorta, linhas.value(0).trimmed());
    operador().exibaModal(forma, QString::fromLatin1(TfrmImpressaoCheque_Main::NomeForma));
}
