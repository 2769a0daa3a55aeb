#pragma once
// The models of the handheld terminals, learnt from each browser's user agent
// ("name/version/model/serial/..." with "_" fillers) and kept for the run by terminal key; and the
// rewrite of a finished page for the IWL280 and for the touch-screen terminals.
#include "handheld/pagina_terminal.h"
#include "partners/wallet/config_carteira.h"
#include "partners/wallet/pedido_itau.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class RegistroTerminais {
public:
    struct Terminal {
        QString versao, modelo, numeroSerie, versaoAplicativo;
        // The paid wallet order a refund shows, from its confirmation to its printed proof; apart
        // from the order of a payment, which a refund never takes the place of.
        std::shared_ptr<TItauPedido> pedidoEstorno;
        bool aguardandoCarteira = false;
        // The wallet order in progress on the terminal and the wallet's till of the terminal.
        std::shared_ptr<TItauPedido> pedidoCarteira;
        std::optional<TItauLojaCaixa> caixaCarteira;
        // The seller whose fueling payment this terminal recorded last: the print of its receipt
        // is offered to him after his session ended.
        int32_t ultimoVendedorPago = 0;
    };

    // False refuses a browser that is not a terminal's card browser.
    bool RegistreTerminal(const QString& chave, const QString& agenteUsuario);

    QString VersaoTerminal(const QString& chave) const { return item(chave).versao; }
    QString ModeloTerminal(const QString& chave) const { return item(chave).modelo; }
    QString NumeroSerieTerminal(const QString& chave) const { return item(chave).numeroSerie; }
    QString VersaoAplicativoTerminal(const QString& chave) const { return item(chave).versaoAplicativo; }
    bool AguardandoPagamentoCarteira(const QString& chave) const { return item(chave).aguardandoCarteira; }
    void MarqueAguardandoPagamentoCarteira(const QString& chave) { marque(chave, true); }
    void DesmarqueAguardandoPagamentoCarteira(const QString& chave) { marque(chave, false); }
    std::shared_ptr<TItauPedido> PedidoCarteiraTerminal(const QString& chave) const { return item(chave).pedidoCarteira; }
    std::optional<TItauLojaCaixa> CaixaCarteiraTerminal(const QString& chave) const { return item(chave).caixaCarteira; }
    void DefinaPedidoCarteiraTerminal(const QString& chave, std::shared_ptr<TItauPedido> pedido);
    void DefinaCaixaCarteiraTerminal(const QString& chave, const TItauLojaCaixa& caixa);
    int32_t UltimoVendedorPago(const QString& chave) const { return item(chave).ultimoVendedorPago; }
    void DefinaUltimoVendedorPago(const QString& chave, int32_t vendedor) {
        if (terminais_.contains(chave)) terminais_[chave].ultimoVendedorPago = vendedor;
    }
    // A new operation or an emptied session: the wallet order freed, no longer waiting.
    void LibereCarteiraTerminal(const QString& chave);

    bool EhModeloIWL280(const QString& chave) const;
    bool EhSmartphone(const QString& chave) const;
    bool EhGPOS700Nenhum(const QString& chave) const;
    bool EhLio(const QString& chave) const;
    bool EhGPOS700(const QString& chave) const;
    bool EhGPOS700Getnet(const QString& chave) const;
    bool EhGPOS700SoftwareExpress(const QString& chave) const;
    bool EhModerninhaSmart(const QString& chave) const;
    bool EhTerminalTelaToque(const QString& chave) const;
    bool TerminalSemCarteiraDigital(const QString& chave) const;

    static void AdaptePaginaIWL280(PaginaTerminal& p);
    static void AdaptePaginaTelaToque(PaginaTerminal& p);

    std::shared_ptr<TItauPedido> PedidoEstornoTerminal(const QString& chave) const { return item(chave).pedidoEstorno; }
    void DefinaPedidoEstornoTerminal(const QString& chave, std::shared_ptr<TItauPedido> pedido) {
        if (terminais_.contains(chave)) terminais_[chave].pedidoEstorno = std::move(pedido);
    }

private:
    Terminal item(const QString& chave) const { return terminais_.value(chave); }
    void marque(const QString& chave, bool aguardando);
    bool comeca(const QString& chave, const char* prefixo) const;
    QHash<QString, Terminal> terminais_;
};
