#pragma once
// The fleet member identification ("Identificação do cliente frota") without a screen: the
// associate asked of the back office by his identification or by a plate, his company, vehicle,
// limits and rules shown, the plate and odometer rules, the employee responsible with his
// password, and on F4 the hand-over of everything to the sale. The limits panel (F1) reaches the
// cash withdrawal (F6). TfrmVendas_ClienteFrotaID shows it.
#include "common/valor.h"
#include "customers/frota/saque_frota.h"
#include "data/records/layouts_clientes.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <functional>

class RequisicoesFrota;
struct ClientePlacaFrota;

// The displays the screen calls (the customer's consumption history, his special-price table) and
// the cheque consultation of the company's document, installed by the program.
struct ServicosIdentificacaoFrota {
    // The company's record index, its document (digits, held as money), the plate, the day
    // numbers of the last month and of the last 160 days (each from, to), the data and PDV folders.
    std::function<void(int32_t cliente, Valor documento, const QString& placa, int32_t inicioMes, int32_t fimMes,
                       int32_t inicioPeriodo, int32_t fimPeriodo, const QString& pastaDados, const QString& pastaPDV)>
        ExibaHistoricoConsumo;
    // The customer field, the set keys, the set rules and the item rules (each list's lines joined
    // by CR LF), the data and PDV folders.
    std::function<void(const QString& cliente, const QString& chaves, const QString& regrasConjuntos,
                       const QString& regrasItens, const QString& pastaDados, const QString& pastaPDV)>
        ExibaTabelaPrecosEspeciais;
    // The consultation of the document with the company's name, information, plate and record
    // index; its result (above 0 a consultation made).
    std::function<int32_t(Valor documento, const QString& nome, const QString& info, const QString& placa, int32_t cliente)>
        ConsulteCheque;
};
ServicosIdentificacaoFrota& servicosIdentificacaoFrota();

// What the sale receives on registration.
struct RegistroFrota {
    QStringList dadosFrota;
    int32_t associado = 0;
    RegCliente cliente;
    QString nome, documento, placa, descricaoVeiculo, km, ie, info;
    QString associadoNome, associadoDocumento, associadoIdentificacao;
    bool consumoAutorizado = false;
};

class IdentificacaoFrota {
public:
    enum class Campo { AssociadoID, Placa, Km, Requisicao, Info, Cliente, CodVendedor, Senha, Limites };

    IdentificacaoFrota(RequisicoesFrota& requisicoes, int32_t turno);

    // cupomAberto: the sale's document is open (no changes of associate or company).
    void Prepare(bool cupomAberto, bool placaAlfanumerica);
    // The sale's fleet data already identified, shown again.
    void ExibaDadosAssociado(const QStringList& linhas);

    // While the limits panel has the focus the data fields take nothing typed.
    bool dadosSomenteLeitura() const { return pnLimites; }
    // Leaving the limits panel hides it; the fields are editable again.
    void LimitesExit();

    void definaAssociadoID(const QString& t);
    void AssociadoIDEnter();
    void AssociadoIDExit();
    void definaPlaca(const QString& t) {
        if (!pnLimites) edtPlaca = t.toUpper();
    }
    void PlacaExit();
    // Entering the plate: the company's plates (and the associate's own) to choose from, when the
    // company or the settings ask for registered plates; false when the list stays hidden.
    bool PlacaEnter();
    // Enter in the list: the row's plate and description, then the odometer.
    void ListaPlacasEnter(int linha);
    // Esc in the list: the odometer when registered plates are required, else the plate.
    void ListaPlacasEsc();
    void definaKm(const QString& t) {
        if (!pnLimites) Km = t;
    }
    void definaRequisicao(const QString& t) {
        if (!pnLimites) Requisicao = t;
    }
    void definaInfo(const QString& t) {
        if (!pnLimites) Info = t;
    }
    void definaCodigo(const QString& t) {
        if (!pnLimites) responsavel.definaCodigo(t);
    }
    void CodVendedorExit() { responsavel.CodVendedorExit(); }
    void definaSenha(const QString& t) {
        if (!pnLimites) responsavel.senha = t;
    }
    void SenhaExit();

    bool ValidePlacaKm();
    // F4. The hand-over is the sale's: false when it refused the company (the message is its).
    std::function<bool(const RegistroFrota&)> entregue;
    void btnOkClick();
    void btnLimitesClick();  // F1
    void btnSaqueClick();    // F6, limits panel
    void btnDepositoClick(); // F8, limits panel
    void btnHistoricoClick();      // F10
    void btnPrecosEspeciaisClick(); // F9
    void btnConsultaClick();       // F8, limits panel hidden
    void btnExitClick();     // Esc
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    // Fields as the screen shows them.
    QString AssociadoID, AssociadoDESCRICAO, A_CPFCNPJ, A_lCPFCNPJ, A_IERG, A_lIERG;
    QString edtPlaca, Km, DescricaoVeiculo, Requisicao, Info;
    QString Cliente, CNPJ, IE, PEMUGASInfo, CodigoConsulta;
    int32_t CODAssociado = 0, CODCliente = 0, CODPEMUCliente = 0;
    bool placaSomenteLeitura = false, placaAlfanumerica = true, cupomAberto = false;
    ResponsavelFrota responsavel;
    // The banner and the limits panel.
    bool bannerVisivel = false, consumoAutorizado = false, pnLimites = false;
    QString Limite, Saldo, Disponivel, Status, MotivoBloqueio, Rotativo, RotativoDia;
    bool permiteSaques = false, permiteDepositos = false;
    QString SomenteRequisicao, PermiteSaques, PermiteDepositos, ConsumoPorSenha, ExigeAssinatura;
    bool okHabilitado = true;
    // ListaPlacas_Cliente: plate and description per row, and the row of the plate field.
    struct PlacaLista {
        QString placa, descricao;
    };
    QList<PlacaLista> ListaPlacas_Cliente;
    bool listaPlacasVisivel = false;
    int listaPlacasLinha = -1;
    // Consulta, Preços especiais and Histórico: shown once an associate is identified.
    bool botoesConsulta = false;
    Campo foco = Campo::AssociadoID;

    const QStringList& linhas() const { return linhas_; }
    // The associate's key after a registration; -1 after Esc or three wrong passwords; 0 open.
    int32_t resultado() const { return resultado_; }
    int64_t nsuSaque() const { return nsuSaque_; }

private:
    void limpeAssociado();
    bool identifique(const QString& texto, bool mostreRecusa, QString& recusa, QString* escolhido);
    void aplique(const ClientePlacaFrota& escolha);

    RequisicoesFrota& req_;
    int32_t turno_;
    QStringList linhas_;
    Valor disponivel_;
    int32_t resultado_ = 0;
    int64_t nsuSaque_ = 0;
};
