#include "food/microterminais/thr_microterminal_server.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "food/food_cfg.h"

#include <QFileInfo>

namespace {

constexpr uint8_t Enter = 13, Esc = 27, Del = 127, Retrocesso = 8, Barra = 92;

bool mascaraAceita(QChar mascara, uint8_t tecla) {
    const char c = char(tecla);
    if (mascara == u'9') return (c >= '0' && c <= '9') || c == '-' || c == '/';
    if (mascara == u'X') return true;
    if (mascara == u'A') return c >= 'A' && c <= 'Z';
    if (mascara == u'*') return c >= '0' && c <= '9';
    return false;
}

}  // namespace

Thr_MicroTerminal_Server::Thr_MicroTerminal_Server(uint8_t familia, QString pastaPrograma)
    : Familia(familia), pasta_(std::move(pastaPrograma)) {}

Thr_MicroTerminal_Server::~Thr_MicroTerminal_Server() { DoTerminate(); }

void Thr_MicroTerminal_Server::CarregueConfiguracoes() {
    QuantidadeTerminais = QuantidadePadrao;
    QStringList ini;
    const QString arquivo = encontreArquivo(pasta_, QLatin1String(Familia == 0 ? ArquivoTVT100 : ArquivoWiCommIni));
    if (QFileInfo::exists(arquivo) && CarregueINI(arquivo, ini)) {
        const QString valor = Familia == 0 ? LeiaINI(QStringLiteral("ListaTerminal"), QStringLiteral("NTerminais"), ini)
                                           : LeiaINI(QStringLiteral("RelacaoTerminais"), QStringLiteral("NTerm"), ini);
        // The driver numbers terminals with a byte; an absent key still serves terminal 0.
        QuantidadeTerminais = qBound(0, TextoToInteiro(valor), 256);
    }
    OpcoesBloqueadas.clear();
    const QString bloqueios = encontreArquivo(pasta_, QLatin1String(ArquivoBloqueios));
    if (QFileInfo::exists(bloqueios)) CarregueArquivoTexto(bloqueios, OpcoesBloqueadas);
    ConfirmarComEnter = QFileInfo::exists(encontreArquivo(pasta_, QLatin1String(MarcaConfirmarComEnter)));
}

bool Thr_MicroTerminal_Server::CarregueWiComm() {
    std::unique_ptr<BibliotecaWiComm> b;
    if (servicosMicroterminais().CarregueWiComm)
        b = servicosMicroterminais().CarregueWiComm(pasta_, QLatin1String(ArquivoWiComm));
    if (!b) {
        MostreErro(QString::fromUtf8("ATENÇÃO\r\rErro ao inicializar DLL \"") + QLatin1String(ArquivoWiComm) +
                   QString::fromUtf8("\", necessária para comunicação com o micro terminal! ") +
                   QStringLiteral("Entre em contao com a Pemu Sistemas para maiores informações"));
        return false;
    }
    driver_ = DriverWiComm(std::move(b));
    return true;
}

bool Thr_MicroTerminal_Server::InicieTerminais() {
    Servindo = false;
    try {
        if (Familia == 0) {
            auto b = servicosMicroterminais().AbraWTechLpt
                         ? servicosMicroterminais().AbraWTechLpt(pasta_) : nullptr;
            driver_ = DriverWTechLpt(std::move(b));
            if (!driver_ || !driver_->inicie(PortaDriver, TempoDriver)) return false;
        } else {
            if (!CarregueWiComm()) return false;
            if (!driver_->inicie(PortaDriver, TempoDriver)) {
                MostreErro(QString::fromUtf8("Erro ao iniciar módulo servidor para microterminais WillTech\r"
                                             "-Verifique se a porta configurada no arquivo WiComm.ini está disponível"));
                return false;
            }
        }
        const Valor agora = ReturnSegundosMonotonicos();
        sessoes_.clear();
        for (int t = 0; t < qMax(1, QuantidadeTerminais); ++t) {
            SessaoMicroterminal s;
            s.UltimaTecla = agora;
            sessoes_ << s;
            LimpeTela(t);
        }
        Servindo = true;
    } catch (...) {
        Servindo = false;
    }
    return Servindo;
}

bool Thr_MicroTerminal_Server::Conecte() { return BD().FB_CONNECT_Conexao(conexao_, false); }

Conexao* Thr_MicroTerminal_Server::ConexaoVerificada() {
    if (!conexao_) Conecte();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexaoVerificada(conexao_.get(), q, t);
    return conexao_.get();
}

void Thr_MicroTerminal_Server::DoTerminate() {
    if (driver_) driver_->feche();
    driver_.reset();
    sessoes_.clear();
    OpcoesBloqueadas.clear();
    if (conexao_) BD().FB_DISCONNECT(*conexao_, false);
    conexao_.reset();
    Servindo = false;
}

void Thr_MicroTerminal_Server::Passe() {
    if (!Servindo) return;
    const int32_t limite = FoodCFG().TempoMaximoInatividade();
    for (int t = 0; t < sessoes_.size(); ++t) {
        SessaoMicroterminal& s = sessoes_[t];
        const int ponto = s.Estado.indexOf(u'.');
        const QString tela = ponto < 0 ? s.Estado : s.Estado.left(ponto);
        const QString passo = ponto < 0 ? QString() : s.Estado.mid(ponto + 1);
        if (tela == u"LOGIN") TrateLogin(t, passo);
        else if (tela == u"MENU_PRINCIPAL") TrateMenuPrincipal(t, passo);
        else if (tela == u"MENU_VENDA") TrateMenuVenda(t, passo);
        else if (tela == u"MENU_CONSULTA_ITENS") TrateMenuConsultaItens(t, passo);
        else if (tela == u"MENU_CONSULTA") TrateMenuConsulta(t, passo);
        else if (tela == u"MENU_CANCELA") TrateMenuCancela(t, passo);
        else if (tela == u"MENU_CONSULTA_COMANDA") TrateMenuConsultaComanda(t, passo);
        else if (tela == u"MENU_INFO") TrateMenuInfo(t, passo);
        else if (tela == u"MENU_LOGOFF") TrateMenuLogoff(t, passo);
        else if (tela == u"AVISO") TrateAviso(t, passo);

        // A time-out of 0 is read as none: every pass would otherwise throw the waiter out.
        if (limite > 0 && ReturnSegundosMonotonicos() - s.UltimaTecla >= Valor::deInteiro(limite) &&
            !s.Estado.contains(QLatin1String("LOGIN")) && s.Estado != u"MENU_PRINCIPAL.PROCESSA") {
            s.Estado = QStringLiteral("MENU_PRINCIPAL.MAIN");
            // The input left half typed goes with the screen it belonged to, so the menu takes
            // its own one-key input.
            s.EntradaPendente = false;
        }
    }
}

void Thr_MicroTerminal_Server::LimpeTela(int terminal) {
    driver_->limpe(uint8_t(terminal));
    driver_->posicione(uint8_t(terminal), 0, 0);
}

void Thr_MicroTerminal_Server::ExibaTexto(int terminal, const QString& texto) {
    driver_->exiba(uint8_t(terminal), Codec::paraWin1252(texto));
}

void Thr_MicroTerminal_Server::PosicioneCursor(int terminal, int linha, int coluna) {
    driver_->posicione(uint8_t(terminal), uint8_t(linha), uint8_t(coluna));
}

void Thr_MicroTerminal_Server::EcoeCaractere(int terminal, uint8_t caractere) {
    driver_->ecoe(uint8_t(terminal), caractere);
}

void Thr_MicroTerminal_Server::InicieEntrada(int terminal, const QString& mascara) {
    SessaoMicroterminal& s = sessoes_[terminal];
    if (s.EntradaPendente) return;
    s.EntradaPendente = true;
    s.PosicaoCursor = 1;
    s.Mascara = mascara;
    s.Entrada.clear();
}

uint8_t Thr_MicroTerminal_Server::LeiaTecla(int terminal) {
    SessaoMicroterminal& s = sessoes_[terminal];
    const uint8_t b = driver_->leia(uint8_t(terminal));
    if (b == 0) return 0;
    if (b == Barra) {
        s.EscapeEstado = 1;
        return 0;
    }
    if (s.EscapeEstado == 1) {
        s.EscapeByte = b;
        s.EscapeEstado = 2;
        return 0;
    }
    if (s.EscapeEstado == 2) {
        s.EscapeEstado = 0;
        return uint8_t((s.EscapeByte & 0xF0) + (b & 0x0F));
    }
    return b;
}

bool Thr_MicroTerminal_Server::ProcesseEntrada(int terminal) {
    SessaoMicroterminal& s = sessoes_[terminal];
    if (!s.EntradaPendente) return false;
    const uint8_t tecla = LeiaTecla(terminal);
    if (tecla == 0) return false;
    s.UltimaTecla = ReturnSegundosMonotonicos();
    if (tecla == Enter) {
        s.EntradaPendente = false;
        return true;
    }
    if (tecla == Esc || tecla == Del) {
        if (s.Estado == u"MENU_VENDA.COMANDA_CONFIRMA_VALIDA_TECLA") {
            s.EntradaPendente = false;
            Avise(terminal, QStringLiteral("OPERACAO"), QStringLiteral("ABORTADA"), QStringLiteral("MENU_VENDA.COMANDA"));
            return false;
        }
        if (s.Estado == u"MENU_VENDA.PRODUTO_PROCESSA" && !s.Entrada.contains(u'X')) {
            s.Entrada += u'X';
            ++s.PosicaoCursor;
            EcoeCaractere(terminal, 'X');
            return false;
        }
        if (s.PosicaoCursor > 1) {
            for (; s.PosicaoCursor > 1; --s.PosicaoCursor) EcoeCaractere(terminal, Retrocesso);
            s.Entrada.clear();
            return false;
        }
        s.Entrada = QChar(tecla);
        s.EntradaPendente = false;
        return true;
    }
    if (tecla == Retrocesso) {
        if (s.PosicaoCursor > 1) {
            --s.PosicaoCursor;
            s.Entrada = s.Entrada.left(s.PosicaoCursor - 1);
            EcoeCaractere(terminal, Retrocesso);
        }
        return false;
    }
    if (s.PosicaoCursor > s.Mascara.size()) return false;
    const QChar m = s.Mascara[s.PosicaoCursor - 1];
    if (!mascaraAceita(m, tecla)) return false;
    s.Entrada += Codec::deByte(tecla);
    ++s.PosicaoCursor;
    EcoeCaractere(terminal, m == u'*' ? uint8_t('*') : tecla);
    if (s.PosicaoCursor > s.Mascara.size()) {
        s.EntradaPendente = false;
        return true;
    }
    return false;
}
