#include "dfe/sat/biblioteca_sat.h"

#include <QLibrary>

namespace {

using Resposta = const char*;

QByteArray copie(Resposta r) { return r ? QByteArray(r) : QByteArray(); }

}  // namespace

BibliotecaSAT::BibliotecaSAT() = default;
BibliotecaSAT::~BibliotecaSAT() { descarregue(); }

bool BibliotecaSAT::carregue(const QString& arquivo, QString* erro) {
    descarregue();
    lib_ = std::make_unique<QLibrary>(arquivo);
    if (lib_->load()) return true;
    if (erro) *erro = lib_->errorString();
    lib_.reset();
    return false;
}

void BibliotecaSAT::descarregue() {
    // The library stays mapped: a reply it handed out may still be read by a caller.
    lib_.reset();
}

bool BibliotecaSAT::carregada() const { return lib_ && lib_->isLoaded(); }
QString BibliotecaSAT::arquivo() const { return lib_ ? lib_->fileName() : QString(); }

void* BibliotecaSAT::entrada(const char* nome) {
    if (!carregada()) return nullptr;
    return reinterpret_cast<void*>(lib_->resolve(nome));
}

QByteArray BibliotecaSAT::ConsultarSAT(int sessao) {
    auto f = reinterpret_cast<Resposta (*)(int)>(entrada("ConsultarSAT"));
    return f ? copie(f(sessao)) : QByteArray();
}

QByteArray BibliotecaSAT::ConsultarStatusOperacional(int sessao, const QByteArray& codigo) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*)>(entrada("ConsultarStatusOperacional"));
    return f ? copie(f(sessao, codigo.constData())) : QByteArray();
}

QByteArray BibliotecaSAT::EnviarDadosVenda(int sessao, const QByteArray& codigo, const QByteArray& dados) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*, const char*)>(entrada("EnviarDadosVenda"));
    return f ? copie(f(sessao, codigo.constData(), dados.constData())) : QByteArray();
}

QByteArray BibliotecaSAT::CancelarUltimaVenda(int sessao, const QByteArray& codigo, const QByteArray& chave,
                                              const QByteArray& dados) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*, const char*, const char*)>(entrada("CancelarUltimaVenda"));
    return f ? copie(f(sessao, codigo.constData(), chave.constData(), dados.constData())) : QByteArray();
}

QByteArray BibliotecaSAT::ConsultarNumeroSessao(int sessao, const QByteArray& codigo, int consultada) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*, int)>(entrada("ConsultarNumeroSessao"));
    return f ? copie(f(sessao, codigo.constData(), consultada)) : QByteArray();
}

QByteArray BibliotecaSAT::ConsultarUltimaSessaoFiscal(int sessao, const QByteArray& codigo) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*)>(entrada("ConsultarUltimaSessaoFiscal"));
    return f ? copie(f(sessao, codigo.constData())) : QByteArray();
}

QByteArray BibliotecaSAT::TesteFimAFim(int sessao, const QByteArray& codigo, const QByteArray& dados) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*, const char*)>(entrada("TesteFimAFim"));
    return f ? copie(f(sessao, codigo.constData(), dados.constData())) : QByteArray();
}

QByteArray BibliotecaSAT::TrocarCodigoDeAtivacao(int sessao, const QByteArray& codigo, int opcao,
                                                 const QByteArray& novo, const QByteArray& confirmacao) {
    auto f = reinterpret_cast<Resposta (*)(int, const char*, int, const char*, const char*)>(
        entrada("TrocarCodigoDeAtivacao"));
    return f ? copie(f(sessao, codigo.constData(), opcao, novo.constData(), confirmacao.constData())) : QByteArray();
}

void BibliotecaSAT::definaPastaSimulador(const QString& pasta) {
    auto f = reinterpret_cast<void (*)(const char*)>(entrada("SATSimulado_DefinaPasta"));
    if (f) f(pasta.toUtf8().constData());
}

bool BibliotecaSAT::simulada() { return entrada("SATSimulado_DefinaPasta") != nullptr; }

BibliotecaSAT& bibliotecaSAT() {
    static BibliotecaSAT biblioteca;
    return biblioteca;
}
