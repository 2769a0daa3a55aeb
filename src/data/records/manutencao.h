#pragma once
// What the maintenance window ("Manutenção PEMU") does, without a screen: the repair options of
// the record files with their explanations, the name of the technician who gave the
// instructions, the two lines of MANUTENCAO.LOG written before the repair runs, and the repair.
// The repairs belong to the owners of the files, above this area: the window's caller hands them
// in by option code. TfrmManutencao_Main shows it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

struct OpcaoManutencao {
    int codigo;
    QString titulo;
    QString explicacao;
};

// The repair of an option; its owner reports its own problems.
using ReparoManutencao = std::function<void()>;
// By option code; an option without one says it is not available (the Z index: not in this version).
using ReparosManutencao = QHash<int, ReparoManutencao>;

class Manutencao {
public:
    static const QList<OpcaoManutencao>& Opcoes();
    // Each entry: the title padded to 200 characters, the three-digit code, the explanation.
    static QStringList ListaOpcoes();

    // The user and the repairs are taken once, as the window opens.
    void prepare(const QString& usuario, ReparosManutencao reparos);
    const QString& atencao() const { return atencao_; }
    // The entries as the list shows them, in capitals.
    const QStringList& entradas() const { return entradas_; }
    int selecionada() const { return selecionada_; }
    QString hint() const;
    void selecione(int entrada);
    void digiteNome(const QString& nome) { nome_ = nome; }
    const QString& nome() const { return nome_; }

    // "F4 - Processar": true when a repair ran.
    bool processe();
    void cancele();
    bool processando() const { return processando_; }
    bool fechado() const { return fechado_; }

    // Where the focus goes after a step: 0 the option list, 1 the name.
    int foco() const { return foco_; }
    void focalize(int foco) { foco_ = foco; }

private:
    void registre(const QString& entrada) const;
    ReparosManutencao reparos_;
    QString usuario_, atencao_, nome_;
    QStringList entradas_;
    int selecionada_ = -1;
    int foco_ = 0;
    bool processando_ = false;
    bool fechado_ = false;
};
