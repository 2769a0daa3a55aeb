#pragma once
// TBDAut, the automation data module: the till's side of the pump-automation database. It lists
// the pending fuelings, reserves a fueling for a terminal while an operator works on it (one
// compare-and-set update, so two tills never both win), settles the fuelings of a stored coupon
// and undoes settlements, keeps the change marker that tells the other tills to reload, and
// reads the fuel-loss events of the server database.
//
// It owns no connection: it works on TBD's automation connection, or on the calling worker
// thread's own one (FB_ConexaoAUTDaThread), and, for the coupon number and the fuel losses, on
// the server connection. Every value goes into its statements as a parameter.
#include "data/bd.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TBDAut {
public:
    static TBDAut& instancia();
    static bool existe();
    static void libere();

    // PDV_SELECAO values besides a terminal's number.
    static constexpr int32_t Livre = 0;
    static constexpr int32_t Desmarcado = -1;
    static constexpr int32_t BaseMarcacao = 100000;  // terminal + this: marked for its coupon
    static constexpr int32_t TodosPOS = 9999;        // every handheld terminal (9000..9999)

    // --- Change marker ---
    // True when the fuelings changed since the last call (and after any failed read).
    bool UltimaAlteracaoMudou();
    // Writes a new change code (only on the PDV server or with the pump reading on).
    bool RegistrarAlteracao();
    // Forgets the last code read, so that the next check reports a change.
    void LimpeUltimaAlteracao() { ultimaAlteracao_.clear(); }

    // --- Lists of fuelings, ordered by INDEXFIELD ---
    bool AbastecimentosPendentes(const QString& bico = {});
    bool AbastecimentosPendentesVendedor(Consulta& consulta, const QString& bico, int32_t vendedor);
    bool AbastecimentosPgtoPendCaixa(const QString& bico = {});
    bool AbastecimentosPgtoPendCaixaVendedor(Consulta& consulta, const QString& bico, int32_t vendedor);

    // --- Reservations ---
    int32_t PDVSelecaoAbastecimento(int32_t id);
    // Reserves (terminal number), marks (terminal + 100000), unmarks (-1) or frees (0) a fueling.
    // Answers the value asked for when it was set; the holder's value when another till or
    // handheld terminal holds it; 0 when the fueling is missing or another till changed it
    // in between.
    int32_t SelecionarAbastecimento(int32_t id, int32_t valor);
    bool MarcarAbastecimento(int32_t id);
    bool SelecaoDestePDV(int32_t valor) const;
    bool MarcacaoDestePDV(int32_t valor) const;
    int32_t LiberarSelecoesPDV(int32_t valor);
    // A fueling this till holds (reserved, or marked for its coupon) and nobody settled, free for
    // any till again: the item or the open coupon that sold it was taken back. True when freed.
    bool LibereAbastecimentoDestePDV(int32_t id);
    int32_t LiberarTodasSelecoes() { return LiberarSelecoesPDV(0); }
    int32_t ContarAbastecimentosSelecionados();
    bool CupomBaixaDaSelecao(int32_t valor);

    // --- Settlement ---
    // Settles the fuelings this till marked (unless somenteLista) and those of the list (ids
    // wrapped in 0xFE), in one transaction: true only when every statement ran and every listed
    // fueling was pending; at the first failure nothing is settled. A settled fueling is never
    // settled again.
    bool RealizeBaixaAbastecimentos(bool somenteLista, const QString& ids, int32_t cupom);
    // Brings settled fuelings back to pending and free, from either table, in one transaction:
    // true only when all of them came back; at the first failure nothing changes.
    bool DesfazerBaixaAbastecimento(const QString& ids);
    bool NumeroCOODoCupom(int32_t cupom, int32_t& coo);
    bool AbastecimentoPorChave(Consulta& consulta, Valor chave);

    // --- Other ---
    bool ZerarEncerranteLinha();
    // One OWNER_USINA row as a "|"-wrapped text; empty when absent.
    void LerOwnerUsina(int32_t id, QString& texto);
    bool LerPerdaCombustivel(int32_t dia, int32_t tanque, Valor volume);
    bool GravarPerdaCombustivel(const QString& relatorio, int32_t tanque, Valor volume);

    // What the sales screen tells this module (it installs them when it exists): whether its
    // nozzle panel emits coupons by itself and the current cash register.
    std::function<bool()> EmissaoAutomaticaAtiva;
    std::function<int32_t()> CaixaAtual;
    // The automation module's clock as a day number and minutes since midnight: the module's own
    // (ReturnDataHoraAutomacao) unless a test puts a fixed one.
    std::function<void(int32_t& dia, int32_t& minutos)> DataHoraAutomacao;
    // The tick count that change codes are made of (milliseconds).
    std::function<qint64()> Ticks;
    // Waits between reconnection attempts (tests make them instant).
    std::function<void(int milissegundos)> Aguarde;

private:
    TBDAut();
    // A query and transaction on the calling thread's automation connection.
    static void crieQueryAut(ConsultaPtr& consulta, TransacaoPtr& transacao, bool esperaBloqueio = true);
    bool abraLista(Consulta& consulta, const QString& condicao, const QString& bico, int32_t vendedor,
                   int32_t caixa);
    // Up to ten attempts one second apart when the automation connection is gone.
    void garantaConexao(bool registrar);
    QString ultimaAlteracao_;
};

// The columns of the fuelings' lists.
extern const char* const ColunasAbastecimentos;
