#pragma once
// The SAT maker's device library: the only way to the SAT. Loaded by name at run time ("SAT" in
// the program folder: SAT.dll, libSAT.so) and each entry bound by its name at the moment of the
// call. Every entry takes the session number first and answers an 8-bit text that the library
// owns; it is copied at once and never freed. A missing library or entry answers an empty text.
#include <QByteArray>
#include <QString>

#include <memory>

class QLibrary;

class BibliotecaSAT {
public:
    BibliotecaSAT();
    ~BibliotecaSAT();

    // `arquivo`: a path without the platform's prefix and suffix is completed as the platform does.
    bool carregue(const QString& arquivo, QString* erro = nullptr);
    void descarregue();
    bool carregada() const;
    QString arquivo() const;

    QByteArray ConsultarSAT(int sessao);
    QByteArray ConsultarStatusOperacional(int sessao, const QByteArray& codigoAtivacao);
    QByteArray EnviarDadosVenda(int sessao, const QByteArray& codigoAtivacao, const QByteArray& dadosVenda);
    QByteArray CancelarUltimaVenda(int sessao, const QByteArray& codigoAtivacao, const QByteArray& chave,
                                   const QByteArray& dadosCancelamento);
    QByteArray ConsultarNumeroSessao(int sessao, const QByteArray& codigoAtivacao, int sessaoConsultada);
    QByteArray ConsultarUltimaSessaoFiscal(int sessao, const QByteArray& codigoAtivacao);
    QByteArray TesteFimAFim(int sessao, const QByteArray& codigoAtivacao, const QByteArray& dadosVenda);
    QByteArray TrocarCodigoDeAtivacao(int sessao, const QByteArray& codigoAtivacao, int opcao,
                                      const QByteArray& codigoNovo, const QByteArray& confirmacao);

    // The simulated SAT of the demo and the tests keeps its state in a folder; a maker's library
    // has no such entry and the call does nothing.
    void definaPastaSimulador(const QString& pasta);
    bool simulada();

private:
    void* entrada(const char* nome);
    std::unique_ptr<QLibrary> lib_;
};

// The library of the PDV server (loaded at the start of the SAT mode).
BibliotecaSAT& bibliotecaSAT();
