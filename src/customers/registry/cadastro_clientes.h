#pragma once
// The customer registry form (TfrmClientes_CAD, "Cadastro de Clientes") without a screen: the
// list of customers by name, the fields of the one shown, and New, Save, Modify, Cancel and
// Exclude with their checks. TfrmClientes_CAD shows it and forwards the operator's keys.
#include "common/valor.h"
#include "data/records/layouts_clientes.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

class CadastroClientes {
public:
    // The form's editable controls, by their names.
    enum class Campo {
        Codigo, Nome, RazaoSocial, Placa, Odometro, Situacao, Logradouro, Numero, Compl, Bairro, CEP, Cidade, UF,
        Tel, Fax, CNPJ, CPF, IE, Contato, Saldo, Limite,
    };
    enum class Marca { PrecoDiferenciado, VendaApenasPlacasCadastradas, PlacaObrigatoria, KmObrigatorio };
    struct Item {
        QString nome, codigo;  // the code as 13 digits
        int32_t indice = 0;
    };

    // Fills the list from CLIENTES.IDX (rebuilding missing indexes first), shows the first.
    void FormShow();
    void ListeClientesNaLista();
    const QList<Item>& lista() const { return lista_; }
    int selecionado() const { return selecionado_; }
    void selecione(int linha);
    QString Total() const;

    void ExibaCliente(int32_t indice);
    QString texto(Campo c) const { return campos_.value(c); }
    void definaTexto(Campo c, const QString& texto);
    bool marca(Marca m) const { return marcas_.value(m); }
    void definaMarca(Marca m, bool ligada) { marcas_[m] = ligada; }
    QString Cod() const { return cod_; }
    bool editando() const { return editando_; }
    bool habilitado(Campo c) const { return !desabilitados_.contains(c); }
    bool ocupado = false;  // the list is still being filled

    void CodigoExit();
    void OdometroExit();
    void ValorExit(Campo c);  // Saldo, Limite

    // The search of the list ("Pesquisa - Clientes"): by part of the name, from the item after
    // the selected one when proximo is set (it is set again while matches go on), or by the
    // identification code (busca padded to 13 digits). True when an item was selected.
    enum class CampoBusca { Nome, Codigo };
    bool Pesquise(CampoBusca campo, QString& busca, bool& proximo);
    // Find (F3): false, after saying why, while the list is still being filled.
    bool PodePesquisar();

    void btnNewClick();
    void btnSaveClick();
    void btnModifyClick();
    void btnCancelClick();
    void btnDelClick();
    void Esc();

private:
    void limpe();
    bool valide();
    void modo(bool editando) { editando_ = editando; }
    void mensagem(const QString& texto);
    // The record as the form holds it, over base.
    void preencha(RegCliente& r) const;

    QList<Item> lista_;
    int selecionado_ = -1;
    QMap<Campo, QString> campos_;
    QMap<Marca, bool> marcas_;
    QList<Campo> desabilitados_;
    QString cod_ = QStringLiteral("00000000");
    int32_t codigoPemu_ = 0;
    bool editando_ = false;
};

// The proposed code of a new customer: the last CLIENTES.COD key plus one, 13 digits.
QString ProximoCodigoCliente();
