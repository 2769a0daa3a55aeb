#pragma once
// The order-pad microterminal server of one device family: the terminals' records, the masked
// keypad input, the screens (menus_microterminal.cpp) and the service pass. The pass serves every
// terminal once and reads at most one key of each; the thread that runs it (servico_microterminais.h)
// sleeps 10 ms between passes and owns the server's own connection to the server database.
#include "food/microterminais/bibliotecas_microterminal.h"

#include "common/valor.h"
#include "data/bd.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct SessaoMicroterminal {
    QString Estado = QStringLiteral("LOGIN.MAIN");
    QString EstadoRetorno;
    QString Entrada;
    QString Usuario;
    QString Comanda = QStringLiteral("0");
    QString CodigoProduto = QStringLiteral("0");
    QString IndexProduto = QStringLiteral("0");
    QString Quantidade = QStringLiteral("0");
    QString DigitoConfirmacao;
    int PaginaMenu = 1;
    int ItemConsulta = 1;
    bool PrimeiroLogin = true;
    Valor UltimaTecla;  // monotonic seconds: the idle logout never waits out a clock set back
    QString Mascara;
    int PosicaoCursor = 1;
    bool EntradaPendente = false;
    uint8_t EscapeByte = 0;
    int EscapeEstado = 0;
};

class Thr_MicroTerminal_Server {
public:
    static constexpr int QuantidadePadrao = 32;
    static constexpr uint16_t PortaDriver = 888;
    static constexpr uint16_t TempoDriver = 500;
    static constexpr const char* ArquivoTVT100 = "TVT100.ini";
    static constexpr const char* ArquivoWiCommIni = "WiComm.ini";
    static constexpr const char* ArquivoBloqueios = "MT_BLOCK.BIN";
    static constexpr const char* MarcaConfirmarComEnter = "CONFIRMAR_COMANDA_TERMINAL_COM_NUMERO.OFF";
    static constexpr const char* EnderecoFabricante = "www.pemu.com.br";

    Thr_MicroTerminal_Server(uint8_t familia, QString pastaPrograma);
    ~Thr_MicroTerminal_Server();

    // Settings of the program folder: the terminal count, the blocked options, the Enter marker.
    void CarregueConfiguracoes();
    // The driver started and every terminal's record made and its screen cleared; false leaves
    // the server not serving (with the family 1 messages shown).
    bool InicieTerminais();
    // The thread's own connection, from the thread that will use it.
    bool Conecte();
    // The connection tested, and connected again when it was lost, before a tab routine uses it.
    Conexao* ConexaoVerificada();
    // One pass over every terminal.
    void Passe();
    // The driver closed, the records and the connection freed.
    void DoTerminate();

    bool Servindo = false;
    bool ConfirmarComEnter = false;
    int32_t QuantidadeTerminais = QuantidadePadrao;
    QStringList OpcoesBloqueadas;
    uint8_t Familia = 0;

    const SessaoMicroterminal& sessao(int terminal) const { return sessoes_[terminal]; }
    int terminais() const { return int(sessoes_.size()); }
    Conexao* conexao() const { return conexao_.get(); }

    // Screen primitives of the screens.
    void LimpeTela(int terminal);
    void ExibaTexto(int terminal, const QString& texto);
    void PosicioneCursor(int terminal, int linha, int coluna);
    void EcoeCaractere(int terminal, uint8_t caractere);
    void InicieEntrada(int terminal, const QString& mascara);
    bool ProcesseEntrada(int terminal);

private:
    uint8_t LeiaTecla(int terminal);
    bool CarregueWiComm();

    void TrateLogin(int t, const QString& passo);
    void TrateMenuPrincipal(int t, const QString& passo);
    void TrateMenuVenda(int t, const QString& passo);
    void TrateMenuConsulta(int t, const QString& passo);
    void TrateMenuConsultaItens(int t, const QString& passo);
    void TrateMenuConsultaComanda(int t, const QString& passo);
    void TrateMenuCancela(int t, const QString& passo);
    void TrateMenuInfo(int t, const QString& passo);
    void TrateMenuLogoff(int t, const QString& passo);
    void TrateAviso(int t, const QString& passo);

    // Recurring screens.
    void Pergunte(int t, const QString& titulo, const QString& proximo, const QString& mascara);
    void Avise(int t, const QString& linha0, const QString& linha1, const QString& retorno);
    void EstadoAviso(int t, const QString& retorno);
    // The typed identification normalised; false after the notice of a refused or blocked account.
    bool ConfiraComanda(int t, QString& identificacao, const QString& retorno);
    bool ComandaDigitada(int t, const QString& retorno, QString& identificacao);
    bool ComandaConsultada(int t, const QString& inicio, QString& identificacao, ConsultaPtr& q, TransacaoPtr& tr);

    QString pasta_;
    QVector<SessaoMicroterminal> sessoes_;
    std::unique_ptr<DriverMicroterminal> driver_;
    ConexaoPtr conexao_;
};

